// CMainFrame: the clicks of the four pages, the licence rule, the tray icon
// and the install button.
#include <shlwapi.h>

#include "app/formatted_texts.h"
#include "app/install_state.h"
#include "app/install_dir_rules.h"
#include "app/installer_texts.h"
#include "app/main_frame.h"
#include "app/main_frame_ids.h"
#include "app/path_state.h"
#include "kit/button.h"
#include "kit/edit.h"
#include "kit/option.h"
#include "msgbox/msgbox_wnd.h"
#include "sys/directory_chain.h"
#include "sys/install_folder.h"
#include "sys/log_file.h"
#include "sys/protected_folder.h"
#include "sys/public_function.h"
#include "sys/process_control.h"
#include "sys/user_dirs.h"
#include "sys/product_names.h"

namespace {

constexpr int kPageFirst = 0;
constexpr int kPageProgress = 1;
constexpr int kPageLicense = 3;

bool NamedAs(const kit::Control* control, const wchar_t* name) {
  return control != nullptr && control->GetName() == name;
}

// The folders of chain that were not there, each made with the program
// folder's list from the start: a parent of the user's would otherwise hand
// its rights down for a moment, long enough to open a handle that outlives
// the protection. One made by someone else meanwhile counts as theirs. The
// system error of the first that could not be made; 0 when all are there.
std::uint32_t MakeMissingFolders(const std::vector<std::wstring>& chain, std::vector<bool>& existed) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (existed[i]) continue;
    const std::uint32_t error = sys::MakeProgramFolder(chain[i]);
    if (error == ERROR_ALREADY_EXISTS && ::PathIsDirectoryW(chain[i].c_str())) {
      existed[i] = true;
    } else if (error != 0) {
      return error;
    }
  }
  return 0;
}

app::InstallDirFacts FactsOf(const sys::InstallFolder& folder) {
  app::InstallDirFacts facts;
  facts.openError = folder.openError();
  facts.plainFolder = folder.plainFolder();
  facts.volume = folder.volume();
  facts.fileSystem = folder.fileSystem();
  facts.owner = folder.owner();
  facts.systemFolderOwner = folder.systemFolderOwner();
  facts.ownAccount = folder.ownAccount();
  return facts;
}

}  // namespace

// The first two buttons are recognised by name, the others by comparing pointers. Since sender is
// not null past the check, a button member that is null matches nothing.
void CMainFrame::OnClick(const kit::Notification& msg) {
  kit::Control* sender = msg.sender;
  if (sender == nullptr) return;
  if (NamedAs(sender, L"closebtn")) {
    RequestClose();
  } else if (NamedAs(sender, L"minbtn")) {
    ::SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (sender == m_pBrowseBtn) {
    BrowseForFolder();
  } else if (sender == m_pInstallBtn) {
    // The gate is asked before anything changes, so a refused click leaves the window as it is.
    // Once allowed, the options area is folded first and the progress page appears at the
    // collapsed height.
    if (!m_startGate.InstallMayStart(InstallState())) return;
    if (m_bSpread) ToggleSpread();
    StartInstall();
  } else if (sender == m_pUnspreadBtn || sender == m_pSpreadBtn) {
    ToggleSpread();
  } else if (sender == m_pBtnLicense) {
    OpenLicensePage();
  } else if (sender == m_pLicenseOkBtn) {
    // Counterpart of OpenLicensePage: the gate took the state when the page opened and now names
    // the state to go on with.
    SetInstallState(m_startGate.CloseLicensePage(InstallState()));
    SelectPage(kPageFirst);
  } else if (sender == m_pOptLicense) {
    ApplyLicenseRule();
  } else if (sender == m_pInstallHideBtn) {
    HideToTray();
  } else if (sender == m_pBtnStartTy) {
    // DownloadFileOK calls the same method; m_bFinishing there lets only the first call run the
    // steps.
    FinishInstall(true);
  }
}

void CMainFrame::ToggleSpread() {
  // The focus (of a keyboard user) moves to the button that takes the place
  // of the pressed one, so Space toggles back.
  kit::Control* focus = pm_.GetFocus();
  // Read before the visibility changes, so that hiding the pressed button cannot alter the answer.
  const bool focusOnToggle = focus != nullptr && (focus == m_pUnspreadBtn || focus == m_pSpreadBtn);
  // m_pUnspreadBtn shows while the area is closed, m_pSpreadBtn while it is open. Going from 0 to
  // 1 therefore hides the former, shows the latter and makes the window 485 high; going back gives
  // 375.
  m_bSpread = m_bSpread ? 0 : 1;
  if (m_pUnspreadBtn) m_pUnspreadBtn->SetVisible(m_bSpread == 0);
  if (m_pSpreadBtn) m_pSpreadBtn->SetVisible(m_bSpread == 1);
  if (focusOnToggle) pm_.SetFocus(m_bSpread ? m_pSpreadBtn : m_pUnspreadBtn);
  const int height = m_bSpread ? app::kWindowHeightExpanded : app::kWindowHeightCollapsed;
  // Grown near the bottom of a small or scaled screen, it moves up.
  ResizeLayoutOnScreen(kit::Size{app::kWindowWidth, height});
}

void CMainFrame::ApplyLicenseRule() {
  // In any other state the tick box must not switch the install button.
  if (InstallState() != kStateReady || m_pOptLicense == nullptr) return;
  // The edit's user data holds the verdict on the path that OnTextChanged or BrowseForFolder
  // stored. Without an edit the path counts as valid and the tick alone decides.
  const std::wstring userData = m_pPathEdit ? m_pPathEdit->GetUserData() : std::wstring(app::kPathValid);
  const app::LicenseView view = app::ApplyLicenseRule(m_pOptLicense->IsSelected(), userData);
  if (m_pInstallBtn) m_pInstallBtn->SetEnabled(view.installEnabled);
  if (m_pLabelLicenseTip) m_pLabelLicenseTip->SetVisible(view.tipVisible);
}

void CMainFrame::OpenLicensePage() {
  if (m_bSpread) ToggleSpread();
  SetInstallState(m_startGate.OpenLicensePage(InstallState()));
  SelectPage(kPageLicense);
}

// m_nid has to outlive this call: OnProgressTimer rewrites its tip and sends it again while hWnd
// is set, and OnTrayNotify needs the same window and id to remove the icon.
void CMainFrame::HideToTray() {
  m_nid = NOTIFYICONDATAW{};
  m_nid.cbSize = sizeof(NOTIFYICONDATAW);
  m_nid.hWnd = hwnd_;
  m_nid.uID = 0;
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_nid.uCallbackMessage = WM_TRAY_NOTIFY;
  // LoadIconW returns a shared icon, which must not be destroyed.
  m_nid.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(app::kIconResourceId));
  lstrcpynW(m_nid.szTip, app::kTrayTip, ARRAYSIZE(m_nid.szTip));
  ::Shell_NotifyIconW(NIM_ADD, &m_nid);
  ::ShowWindow(hwnd_, SW_HIDE);
}

void CMainFrame::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDOWN) {
    ::Shell_NotifyIconW(NIM_DELETE, &m_nid);
    ShowWindow(true, true);
    ::SetForegroundWindow(hwnd_);
  } else if (mouseMessage == WM_RBUTTONDOWN) {
    POINT at{};
    ::GetCursorPos(&at);
    ::SetForegroundWindow(hwnd_);
    // The window was brought to the foreground first; otherwise the menu would stay open when the
    // user clicks elsewhere.
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return;
    ::AppendMenuW(menu, MF_STRING, IDM_TRAY_EXIT, app::kTrayExitText);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a WM_COMMAND. A
    // dismissed menu gives 0, which matches no command.
    const UINT command = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, hwnd_, nullptr));
    ::DestroyMenu(menu);
    if (command == IDM_TRAY_EXIT) RequestClose();
  }
}

// A running client is closed on request before the installation; false when
// the user chose to end the installer.
bool CMainFrame::CloseRunningClient() {
  // The check runs again after each attempt to end the client, so a process that survives brings
  // the question back. Only a round that finds no client returns true.
  while (IsClientRunning()) {
    if (Ask(app::kTextClientRunning, 1) != 0) {
      Close(0);
      return false;
    }
    // The window may have closed while the question was open, even if the answer was OK.
    if (WindowGone()) return false;
    KillClientProcesses(kProductTitle);
  }
  return true;
}

// The install directory (checked, held, protected) and the update folder;
// false after the error was shown.
bool CMainFrame::CreateInstallFolders() {
  m_strInstallDir = m_pPathEdit ? m_pPathEdit->GetText() : m_strDefaultDir;
  m_installFolder = sys::InstallFolder();
  const std::vector<std::wstring> chain = sys::DirectoryChain(m_strInstallDir + L"\\");
  std::vector<bool> existed;
  for (const std::wstring& folder : chain) existed.push_back(::PathIsDirectoryW(folder.c_str()) != FALSE);
  const auto refuse = [this](const app::InstallDirRefusal& refusal) {
    CPublicFunction::WriteLog(refusal.log);
    m_installFolder = sys::InstallFolder();
    Ask(app::CreateInstallDirErrorText(refusal.error), 0);
    return false;
  };
  // Nothing is made on a volume that could not protect it.
  app::InstallDirFacts volume;
  volume.volume = sys::VolumeOfRoot(m_strInstallDir.substr(0, 2) + L"\\");
  if (const auto refusal = app::RefuseInstallDir(volume, false, m_strInstallDir)) return refuse(*refusal);
  if (const std::uint32_t error = MakeMissingFolders(chain, existed)) {
    Ask(app::CreateInstallDirErrorText(error), 0);
    return false;
  }
  const bool dirExisted = !existed.empty() && existed.back();
  m_installFolder = sys::InstallFolder::Hold(m_strInstallDir);
  if (const auto refusal = app::RefuseInstallDir(FactsOf(m_installFolder), dirExisted, m_strInstallDir)) {
    return refuse(*refusal);
  }
  // Before anything is downloaded into it: what lands there runs elevated
  // later, so no standard user may change it. The install directory itself
  // by the handle that holds it.
  for (const std::wstring& folder : app::FoldersToProtect(chain, existed)) {
    const std::uint32_t error = folder == chain.back()
                                    ? sys::ProtectProgramFolder(m_installFolder.handle(), m_installFolder.path())
                                    : sys::ProtectProgramFolder(folder);
    if (error != 0) {
      CPublicFunction::WriteLog(L"[CMainFrame::StartInstall] ProtectProgramFolder fail, errCode=" +
                                std::to_wstring(static_cast<int>(error)) + L": " + folder);
      m_installFolder = sys::InstallFolder();
      Ask(app::CreateInstallDirErrorText(error), 0);
      return false;
    }
  }
  m_paths.strInstallDir = m_strInstallDir;
  if (EnsureDirectoryExists(m_paths.strUpdateDir) == 0) {
    Ask(app::CreateUpdateDirErrorText(::GetLastError()), 0);
    return false;
  }
  return true;
}

// Everything that can refuse comes before the page changes, so an early return starts neither
// timer nor thread. An Ask result of 0 means go on.
void CMainFrame::StartInstall() {
  if (!CloseRunningClient()) return;
  if (m_bOldVersionInstalled) {
    if (Ask(app::kTextOldVersionInstalled, 1) != 0 || WindowGone()) return;
  } else if (m_bSameVersionInstalled) {
    if (Ask(app::kTextSameVersionInstalled, 1) != 0 || WindowGone()) return;
  }
  if (!CreateInstallFolders()) return;

  // Reset before the page is shown: after a failed download the user can start again, and the old
  // percentage would still be there.
  ShowProgress(0);
  SelectPage(kPageProgress);
  ::SetTimer(hwnd_, TIMER_PROGRESS, app::kTimerProgressMs, nullptr);
  // OnTimer drops progress ticks while this is false; OnProgressTimer clears it when the thread
  // has ended.
  m_bProgressTimer = true;
  if (m_pCarousel && m_vecCarousel.Count() > 0) ::SetTimer(hwnd_, TIMER_CAROUSEL, app::kTimerCarouselMs, nullptr);
  if (!download_whole_packge_thread_.Held()) StartPackageThread();
}
