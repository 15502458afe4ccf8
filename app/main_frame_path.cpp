// CMainFrame: the install directory, the folder dialog and the space line.
#include <shlobj.h>

#include "app/install_dir_rules.h"
#include "app/installer_texts.h"
#include "app/main_frame.h"
#include "app/path_state.h"
#include "app/version_info.h"
#include "kit/button.h"
#include "kit/edit.h"
#include "kit/option.h"
#include "sys/handles.h"

// OnVersionInfo must have set m_fAppSize and m_strDefaultDir before, as both go into the survey.
// The default directory is input and result: the proposed one replaces it.
void CMainFrame::ScanDrives() {
  app::DriveSurvey survey = app::SurveyDrives(m_strDefaultDir, m_fAppSize, app::ProbeDrives());
  // Replaced before the edit's text, because OnTextChanged judges a path against this list.
  m_vecDrives = std::move(survey.drives);
  m_strDefaultDir = survey.proposedDir;
  if (m_pPathEdit) m_pPathEdit->SetText(m_strDefaultDir);
  if (m_pDiskText) m_pDiskText->SetText(survey.diskText);
  SetPathState(survey.pathState);
}

// Callers write their own disk text first and call this last, so a text that belongs to the state
// wins.
void CMainFrame::SetPathState(int state) {
  const bool licenseSelected = m_pOptLicense != nullptr && m_pOptLicense->IsSelected();
  const app::PathStateView view = app::ViewForPathState(state, licenseSelected, m_fAppSize);
  if (m_pInstallBtn) m_pInstallBtn->SetEnabled(view.installEnabled);
  if (m_pPathEdit) m_pPathEdit->SetEnabled(view.pathControlsEnabled);
  if (m_pBrowseBtn) m_pBrowseBtn->SetEnabled(view.pathControlsEnabled);
  // kUnchanged leaves both the wording and the visibility of the error line alone.
  if (m_pDiskTextError && view.errorLine != app::ErrorLine::kUnchanged) {
    if (view.errorLine == app::ErrorLine::kShown) m_pDiskTextError->SetText(view.errorText);
    m_pDiskTextError->SetVisible(view.errorLine == app::ErrorLine::kShown);
  }
  if (m_pDiskText && view.diskText) m_pDiskText->SetText(*view.diskText);
}

void CMainFrame::UpdateDiskSpaceText() {
  if (m_pPathEdit == nullptr) return;
  const auto update = app::DiskSpaceForPath(m_pPathEdit->GetText(), m_vecDrives, m_fAppSize);
  // No result means that the disk line and the path state stay as they were.
  if (!update) return;
  if (m_pDiskText) m_pDiskText->SetText(update->diskText);
  SetPathState(update->pathState);
}

void CMainFrame::OnTextChanged(const kit::Notification& msg) {
  if (msg.sender == nullptr || msg.sender != m_pPathEdit) return;
  const app::PathEditCheck check = app::CheckPathEditText(m_pPathEdit->GetText(), m_vecDrives, m_fAppSize);
  // Stored for later readers: ApplyLicenseRule and OnPathEditConfirmed use this verdict without
  // checking the text again.
  m_pPathEdit->SetUserData(check.userData);
  if (check.diskText && m_pDiskText) m_pDiskText->SetText(*check.diskText);
  if (check.pathState) SetPathState(*check.pathState);
}

void CMainFrame::OnPathEditConfirmed() {
  const std::wstring text = m_pPathEdit->GetText();
  const std::wstring appended = app::PathTextOnLostFocus(text, m_pPathEdit->GetUserData());
  // Written only when it differs, so leaving the edit does not cause a needless text change.
  if (appended != text) m_pPathEdit->SetText(appended);
}

void CMainFrame::BrowseForFolder() {
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = hwnd_;
  info.pszDisplayName = displayName;
  info.lpszTitle = app::kTextBrowseTitle;
  // The new dialog style needs COM initialised on this thread.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  const sys::UniqueCoTaskMem<ITEMIDLIST> chosen(::SHBrowseForFolderW(&info));
  // Null when the user cancelled; the previous directory stays.
  if (!chosen) return;
  wchar_t path[MAX_PATH] = {};
  // Fails for a folder without a file system path.
  if (!::SHGetPathFromIDListW(chosen.get(), path)) return;
  m_strInstallDir = app::BrowsedInstallDir(path);
  if (m_pPathEdit == nullptr) return;
  m_pPathEdit->SetUserData(app::kPathValid);
  m_pPathEdit->SetText(m_strInstallDir);
  // Called explicitly, so the disk line and the buttons follow the new folder whether or not
  // SetText reports a change.
  UpdateDiskSpaceText();
}
