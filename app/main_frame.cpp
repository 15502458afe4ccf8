// CMainFrame: start-up, messages, close requests and shutdown.
#include "app/main_frame.h"

#include <memory>
#include <stdexcept>

#include "app/close_request.h"
#include "app/install_state.h"
#include "app/installer_texts.h"
#include "app/main_frame_ids.h"
#include "app/shutdown_order.h"
#include "kit/button.h"
#include "kit/edit.h"
#include "kit/option.h"
#include "kit/progress.h"
#include "kit/rich_edit.h"
#include "kit/tab_layout.h"
#include "lanqi_settings.h"
#include "msgbox/msgbox_wnd.h"
#include "sys/handles.h"
#include "sys/log_file.h"
#include "sys/process_control.h"
#include "sys/product_names.h"
#include "sys/public_function.h"
#include "sys/registry.h"
#include "sys/taskbar_pin.h"
#include "sys/user_dirs.h"

namespace {

// The single-instance mutex "LANQI_INSTALL", held by the first instance until
// its window is destroyed.
std::unique_ptr<sys::UniqueHandle> g_pInstanceMutex;

BOOL CALLBACK PostClose(HWND hwnd, LPARAM) {
  ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
  return TRUE;
}

// Only this thread's message boxes: the main window stays.
BOOL CALLBACK PostCloseToBox(HWND hwnd, LPARAM) {
  wchar_t name[64] = {};
  if (::GetClassNameW(hwnd, name, ARRAYSIZE(name)) > 0 && lstrcmpW(name, kMsgBoxClassName) == 0) {
    ::PostMessageW(hwnd, WM_CLOSE, 1, 0);
  }
  return TRUE;
}

template <typename T>
T* As(kit::Control* control) {
  return dynamic_cast<T*>(control);
}

}  // namespace

CMainFrame::CMainFrame(const kit::Skin& skin) : WindowImplBase(skin) {
  // The message map: every control's clicks and text changes.
  AddNotifyHandler(kit::notify::kClick, L"", [this](const kit::Notification& n) { OnClick(n); });
  AddNotifyHandler(kit::notify::kTextChanged, L"", [this](const kit::Notification& n) { OnTextChanged(n); });
}
CMainFrame::~CMainFrame() {
  if (g_pLibCurlCallBack == this) g_pLibCurlCallBack = nullptr;
}

LPCWSTR CMainFrame::GetWindowClassName() const { return app::kWindowClassName; }

void CMainFrame::SetProgress(float fraction) { net::StoreProgress(&m_fProgress, fraction); }

void CMainFrame::AddReportEvent(const std::string& code, bool force) { m_vecReportEvents.Add(code, force); }

kit::Control* CMainFrame::Find(const wchar_t* name) { return pm_.FindControl(name); }

void CMainFrame::SelectPage(int index) {
  if (m_pStepTabLayout) m_pStepTabLayout->SelectItem(index);
}

void CMainFrame::Init() {
  try {
    PrepareEnvironment();
    MarkPcaPersisted();
    BindControls();
    SetPathState(0);
  } catch (const std::exception&) {
    // A C++ exception cannot cross the window procedure: the start-up ends
    // here, with its name in the log, as an orderly close.
    CPublicFunction::WriteLog(app::kInitFailure);
    Close(0);
  }
}

void CMainFrame::PrepareEnvironment() {
  if (!g_pInstanceMutex) g_pInstanceMutex = std::make_unique<sys::UniqueHandle>();
  sys::UniqueHandle other(::OpenMutexW(SYNCHRONIZE, FALSE, app::kInstanceMutexName));
  if (other) {
    Ask(app::kTextAlreadyRunning, 0);
    Close(0);
  } else {
    g_pInstanceMutex->reset(::CreateMutexW(nullptr, FALSE, app::kInstanceMutexName));
  }

  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH, temp);
  const bool tempOk = length != 0 && length <= MAX_PATH;
  if (!tempOk) {
    Ask(app::kTextTempDirFailed, 0);
    ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  }
  m_paths.strTempDir = temp;
  m_paths.strUpdateDir = GetUpdateDir();
  // A window that is already closing fetches nothing: a second instance would
  // write the first one's update.cfg, a missing temporary folder a stray file.
  if (!other && tempOk && !m_hThreadPrepare.Held()) StartPrepareThread();
}

void CMainFrame::BindControls() {
  m_pInstallBtn = As<kit::Button>(Find(L"installBtn"));
  m_pUnspreadBtn = As<kit::Button>(Find(L"unspreadBtn"));
  m_pSpreadBtn = As<kit::Button>(Find(L"spreadBtn"));
  m_pBrowseBtn = As<kit::Button>(Find(L"browseBtn"));
  m_pBtnLicense = As<kit::Button>(Find(L"btnLicense"));
  m_pCarousel = Find(L"carousel_contorl");
  m_pOptLicense = As<kit::Option>(Find(L"OptLicense"));
  m_pLabelLicenseTip = Find(L"labelLicenseTip");
  m_pLicenseOkBtn = As<kit::Button>(Find(L"licenseOkBtn"));
  m_pOptStartOn = As<kit::Option>(Find(L"OptStartOn"));
  m_pOptStartMenu = As<kit::Option>(Find(L"OptStartMenu"));
  m_pOptTaskBar = As<kit::Option>(Find(L"OptTaskBar"));
  m_pOptDesktop = As<kit::Option>(Find(L"OptDesktop"));
  m_pPathEdit = As<kit::Edit>(Find(L"pathEdit"));
  m_pDiskText = Find(L"diskText");
  m_pDiskTextError = Find(L"diskTextError");
  m_pBtnStartTy = As<kit::Button>(Find(L"btnStartTy"));
  m_pInstallTip = Find(L"installTip");
  m_pProgressTip = Find(L"progressTip");
  m_pProgressBar = As<kit::Progress>(Find(L"progressBar"));
  m_pInstallHideBtn = As<kit::Button>(Find(L"installHideBtn"));
  m_pStepTabLayout = As<kit::TabLayout>(Find(L"stepTabLayout"));

  if (kit::Control* title = Find(L"licenseTitle")) title->SetText(std::wstring(kProductTitle) + app::kLicenseTitleSuffix);
  if (kit::Control* content = Find(L"licenseContent")) {
    if (const std::wstring* text = GetSkin().Strings().Find(app::kLicenseContentId)) content->SetText(*text);
  }
  if (kit::Control* title = Find(L"sysTitle")) title->SetText(std::wstring(kProductTitle) + app::kSysTitleSuffix);
  if (m_pOptStartOn) m_pOptStartOn->Selected(false);

  if (!IsTaskbarPinSupported()) {
    if (m_pOptTaskBar) m_pOptTaskBar->SetVisible(false);
    m_bTaskBarSupported = 0;
  }
  BindKeyboard();
  ResizeLayout(kit::Size{app::kWindowWidth, app::kWindowHeightCollapsed});
  g_pLibCurlCallBack = this;
  m_report.NewRunId();
}

void CMainFrame::BindKeyboard() {
  // Tab stays on the visible page; Enter installs from the first page; Esc is
  // the title bar's close button, so it asks as that does.
  pm_.SetFocusScope(m_pStepTabLayout);
  pm_.SetDefaultButton(m_pInstallBtn);
  pm_.SetCancelButton(Find(L"closebtn"));
  pm_.SetAccessibleName(m_pInstallBtn, app::kAccNameInstall);
  pm_.SetAccessibleName(m_pBtnLicense, app::kAccNameLicense);
  pm_.SetAccessibleName(m_pUnspreadBtn, app::kAccNameUnspread);
  pm_.SetAccessibleName(m_pSpreadBtn, app::kAccNameSpread);
  // The licence text is read as a document named by its title; the bar by
  // the line above it.
  if (kit::Control* title = Find(L"licenseTitle")) pm_.SetAccessibleName(Find(L"licenseContent"), title->GetText());
  if (m_pInstallTip) pm_.SetAccessibleName(m_pProgressBar, m_pInstallTip->GetText());
}

void CMainFrame::Notify(const kit::Notification& msg) {
  // Enter in the field confirms the typed path as leaving it does.
  const bool confirmed = msg.type == kit::notify::kKillFocus || msg.type == kit::notify::kReturn;
  if (confirmed && msg.sender != nullptr && msg.sender == m_pPathEdit) {
    OnPathEditConfirmed();
  }
  WindowImplBase::Notify(msg);
}

LRESULT CMainFrame::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = FALSE;  // the kit's default handling runs as well
  switch (message) {
    case WM_TIMER:
      OnTimer(wParam);
      break;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(lParam);
      break;
    case WM_PREPARE_DONE:
      OnVersionInfo();
      SetInstallState(m_startGate.VersionApplied(InstallState()));
      break;
    default:
      break;
  }
  return 0;
}

LRESULT CMainFrame::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if ((wParam & 0xFFF0) == SC_CLOSE) {
    // Every way of closing goes through RequestClose, which closes the
    // window itself when it should; the default would close it at once.
    RequestClose();
    handled = TRUE;
    return 0;
  }
  return WindowImplBase::OnSysCommand(message, wParam, lParam, handled);
}

int CMainFrame::Ask(const std::wstring& text, int buttons) { return ShowMsgBox(hwnd_, text, buttons, GetSkin()); }

int CMainFrame::RequestClose() {
  const app::CloseAction action = app::DecideCloseRequest(InstallState(), m_bFinishing);
  bool confirmed = false;
  switch (action) {
    case app::CloseAction::kAskThenClose:
    case app::CloseAction::kAskStopDownloadThenClose: {
      confirmed = Ask(app::kTextConfirmAbandon, 1) == 0;
      if (WindowGone()) return 1;
      // The installation may have moved on while the question was open.
      switch (app::ResolveCloseAnswer(confirmed, InstallState())) {
        case app::CloseAnswer::kStay:
          return 0;
        case app::CloseAnswer::kTooLate:
          CPublicFunction::WriteLog(app::kLogCloseAnswerTooLate);
          return 0;
        case app::CloseAnswer::kStopDownloadThenClose:
          sys::StoreShared(bWork, 0);
          break;
        case app::CloseAnswer::kClose:
          break;
      }
      AddReportEvent(app::kEventAbandoned, true);
      Close(0);
      break;
    }
    case app::CloseAction::kIgnore:
      break;
    case app::CloseAction::kFinishThenClose:
      FinishInstall(false);  // closes the window itself
      confirmed = true;
      break;
    case app::CloseAction::kFinishingClosesWithoutClient:
      // The running steps end and close the window; only the start is dropped.
      if (m_bLaunchClient != 0) CPublicFunction::WriteLog(app::kLogClientStartDropped);
      m_bLaunchClient = 0;
      break;
  }
  return app::CloseRequestResult(action, confirmed);
}

void CMainFrame::CloseOwnBoxes() {
  ::EnumThreadWindows(::GetCurrentThreadId(), PostCloseToBox, 0);
}

void CMainFrame::CloseWorkerBoxes() {
  for (const DWORD threadId : {m_prepareThreadId.load(), m_packageThreadId.load()}) {
    if (threadId == 0) continue;
    ::EnumThreadWindows(threadId, PostClose, 0);
  }
}

LRESULT CMainFrame::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if (m_nid.hWnd != nullptr) ::Shell_NotifyIconW(NIM_DELETE, &m_nid);
  if (m_bProgressTimer) ::KillTimer(hwnd_, TIMER_PROGRESS);
  ::KillTimer(hwnd_, TIMER_CAROUSEL);
  const std::wstring installDir = m_paths.strInstallDir;
  app::ShutdownSteps steps;
  steps.shared = &m_shared;
  steps.prepareThread = &m_hThreadPrepare;
  steps.packageThread = &download_whole_packge_thread_;
  steps.closeWorkerBoxes = [this] { CloseWorkerBoxes(); };
  steps.releaseInstanceMutex = [] {
    if (!g_pInstanceMutex) return;
    if (*g_pInstanceMutex) ::ReleaseMutex(g_pInstanceMutex->get());
    g_pInstanceMutex.reset();
  };
  steps.launchClient = m_bLaunchClient != 0;
  const HANDLE installFolder = m_installFolder.handle();
  steps.startClient = [this, installFolder, installDir] { StartClient(m_desktopShell, installFolder, installDir); };
  steps.sendReport = [this] {
    std::vector<std::string> events = m_vecReportEvents.TakeAll();
    m_report.SendInstallReport(events);
  };
  app::RunShutdown(steps);
  return WindowImplBase::OnDestroy(message, wParam, lParam, handled);
}

LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  struct Hold {
    CMainFrame* frame;
    ~Hold() {
      if (--frame->m_holds == 0 && frame->m_bWindowGone) delete frame;
    }
  };
  ++m_holds;
  const Hold hold{this};
  return WindowImplBase::HandleMessage(message, wParam, lParam);
}

void CMainFrame::OnFinalMessage(HWND hWnd) {
  try {
    WindowImplBase::OnFinalMessage(hWnd);
  } catch (const std::exception&) {
    CPublicFunction::WriteLog(app::kFinalMessageFailure);
  }
  ::PostQuitMessage(0);
  m_bWindowGone = true;
  // A handler below still runs (a box's loop, the wait for script.bat): the
  // last of them deletes the object.
  if (m_holds == 0) delete this;
}
