// CMainFrame: the two worker threads, the version information, the progress
// page's timers and the finishing step.
#include <shlwapi.h>

#include "app/finish_steps.h"
#include "app/install_locations.h"
#include "app/install_state.h"
#include "app/installer_texts.h"
#include "app/main_frame.h"
#include "app/main_frame_ids.h"
#include "app/package_job.h"
#include "app/package_outcome.h"
#include "app/prepare_work.h"
#include "app/progress_text.h"
#include "app/swap_files_win.h"
#include "app/version_info.h"
#include "kit/option.h"
#include "kit/progress.h"
#include "kit/win/window_wnd.h"
#include "lanqi_settings.h"
#include "msgbox/msgbox_wnd.h"
#include "sys/fs_helpers.h"
#include "sys/product_names.h"
#include "sys/public_function.h"
#include "sys/registry.h"

namespace {

constexpr int kPageFirst = 0;
// After m_bPackageOK the package thread only deletes the archive and logs.
constexpr DWORD kPackageThreadTailMs = 2000;

}  // namespace

int CMainFrame::AskFromWorker(const std::wstring& text, int buttons) {
  // No new question once the shutdown has begun: the answer would be Cancel.
  if (sys::LoadShared(bWork) == 0) return 1;
  return ShowMsgBox(hwnd_, text, buttons, GetSkin());
}

void CMainFrame::StartPrepareThread() {
  app::PrepareJob job;
  job.baseUrl = settings::kBaseUrlW;
  job.channel = settings::kChannel;
  job.tempDir = m_paths.strTempDir;
  job.serverBase = &m_paths.strServerBase;
  job.received = &m_updateCfg;
  job.carousel = &m_vecCarousel;
  job.events = &m_vecReportEvents;
  job.roots = &m_rootStore;
  job.shared = &m_shared;
  job.keys = m_updateKeys;
  job.verifier = &m_updateVerifier;
  const std::wstring channelFolder = app::ChannelFolder(settings::kChannel);
  job.acceptedSerial = [channelFolder] { return static_cast<std::uint64_t>(ReadAcceptedUpdateSerial(channelFolder)); };
  job.acceptSerial = [channelFolder](std::uint64_t serial) { return StoreAcceptedUpdateSerial(channelFolder, serial); };
  job.host.ask = [this](const std::wstring& text, int buttons) { return AskFromWorker(text, buttons); };
  job.host.close = [this] { Close(0); };
  const HWND window = hwnd_;
  job.done = [window] { ::PostMessageW(window, WM_PREPARE_DONE, 0, 0); };
  m_hThreadPrepare.Start([this, job] {
    m_prepareThreadId = ::GetCurrentThreadId();
    // An installation cut off in the middle of its swap is made whole again
    // before the fetch, and before anything else touches its folder.
    app::SettleInterruptedSwap(app::InstalledDirectory());
    app::RunPrepareJob(job);
    return 0u;
  });
}

void CMainFrame::StartPackageThread() {
  app::PackageJob job;
  job.updateCfg = m_updateCfg;
  job.updateDir = m_paths.strUpdateDir;
  job.installDir = m_strInstallDir;
  job.serverBase = m_paths.strServerBase;
  job.moduleDir = GetModuleDir();
  job.shared = &m_shared;
  job.report = &m_report;
  job.events = &m_vecReportEvents;
  job.resume = &m_packageResume;
  job.roots = &m_rootStore;
  job.digestRequired = !m_updateKeys.Empty();
  job.host.ask = [this](const std::wstring& text, int buttons) { return AskFromWorker(text, buttons); };
  job.host.close = [this] { Close(0); };
  net::StoreProgress(&m_fProgress, 0);
  sys::StoreShared(m_bPackageOK, 0);
  download_whole_packge_thread_.Start([this, job] {
    m_packageThreadId = ::GetCurrentThreadId();
    const auto result = static_cast<unsigned>(app::RunPackageJob(job));
    // The progress timer looks now rather than at its next tick, up to half a
    // second later: the finishing steps start as soon as the thread is done.
    ::PostMessageW(hwnd_, WM_TIMER, TIMER_PROGRESS, 0);
    return result;
  });
}

void CMainFrame::OnVersionInfo() {
  const app::VersionInfo info = app::ReadVersionInfo(m_updateCfg.cfg);
  m_fAppSize = static_cast<float>(info.cfg.appSize);
  m_bOldVersionInstalled = info.existing.oldVersionInstalled ? 1 : 0;
  m_bSameVersionInstalled = info.existing.sameVersionInstalled ? 1 : 0;
  m_strDefaultDir = info.defaultDir;
  SetProductNames(info.cfg.newName, info.cfg.oldNames);
  ScanDrives();
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == TIMER_PROGRESS) {
    // A tick posted by the package thread may come after the timer stopped.
    if (m_bProgressTimer) OnProgressTimer();
  } else if (id == TIMER_CAROUSEL) {
    OnCarouselTimer();
  }
}

void CMainFrame::ShowProgress(int percent) {
  if (m_pProgressTip) m_pProgressTip->SetText(app::ProgressTipText(percent));
  if (m_pProgressBar) m_pProgressBar->SetValue(percent);
}

void CMainFrame::OnProgressTimer() {
  const int percent = app::ProgressPercent(sys::LoadShared(m_fProgress));
  ShowProgress(percent);
  // While the package downloads: the finishing steps then need not wait for
  // it.
  m_desktopShell.Find();
  const std::wstring tip = app::TrayProgressTip(percent);
  lstrcpynW(m_nid.szTip, tip.c_str(), ARRAYSIZE(m_nid.szTip));
  if (m_nid.hWnd != nullptr) ::Shell_NotifyIconW(NIM_MODIFY, &m_nid);

  if (download_whole_packge_thread_.Running()) {
    if (sys::LoadShared(m_bPackageOK) != 1) return;
    // Reported success: the thread is on its last steps. It is waited for,
    // never cut short.
    CPublicFunction::WriteLog(app::kLogPackageThreadStill);
    if (!download_whole_packge_thread_.Join(kPackageThreadTailMs)) return;
  } else {
    download_whole_packge_thread_.Join(0);
  }

  CPublicFunction::WriteLog(app::kLogPackageThreadGone);
  ::KillTimer(hwnd_, TIMER_PROGRESS);
  m_bProgressTimer = false;
  const auto result = static_cast<std::int32_t>(download_whole_packge_thread_.exitCode());
  switch (app::DecidePackageOutcome(sys::LoadShared(m_bPackageOK) == 1, result, InstallState(), sys::LoadShared(bWork) != 0)) {
    case app::PackageOutcome::kFinish:
      DownloadFileOK();
      break;
    case app::PackageOutcome::kDownloadFailed:
      Ask(app::kTextDownloadFailed, 0);
      if (WindowGone()) break;
      SelectPage(kPageFirst);
      SetInstallState(kStateReady);
      break;
    case app::PackageOutcome::kNothing:
      break;
  }
}

void CMainFrame::OnCarouselTimer() {
  if (!app::CarouselTurns(sys::LoadShared(m_bCarousel) != 0, InstallState()) || m_pCarousel == nullptr) return;
  const auto index = m_carouselCursor.Next(m_bSpread != 0, m_vecCarousel.Count());
  if (index) m_pCarousel->SetBkImage(m_vecCarousel.At(*index));
}

int CMainFrame::DownloadFileOK() {
  app::WriteClientVersionFiles(m_paths.strUpdateDir, g_productId, m_updateCfg.cfg.versionText);
  SetInstallState(kStateFinishing);
  // A close question still open was about a download that is over: it goes,
  // and an OK that came first is judged too late (ResolveCloseAnswer).
  CloseOwnBoxes();
  FinishInstall(true);
  return 1;
}

bool CMainFrame::WaitForScript(HANDLE process) { return kit::CWindowWnd::WaitWhileDispatching(process); }

void CMainFrame::FinishInstall(bool startClient) {
  // Once: a close request while the steps run only drops the client's start.
  if (m_bFinishing) return;
  m_bFinishing = true;
  app::FinishOptions options;
  options.desktop = m_pOptDesktop != nullptr && m_pOptDesktop->IsSelected();
  options.startMenu = m_pOptStartMenu != nullptr && m_pOptStartMenu->IsSelected();
  options.taskbar = m_pOptTaskBar != nullptr && m_pOptTaskBar->IsSelected();
  options.taskbarSupported = m_bTaskBarSupported != 0;
  options.startOn = m_pOptStartOn != nullptr && m_pOptStartOn->IsSelected();
  app::FinishPaths paths;
  paths.installDir = m_paths.strInstallDir;
  paths.installFolder = m_installFolder.handle();
  paths.updateDir = m_paths.strUpdateDir;
  paths.appSize = m_fAppSize;
  paths.verNo = m_updateCfg.cfg.verNo;
  paths.versionText = m_updateCfg.cfg.versionText;
  m_bLaunchClient = startClient ? 1 : 0;
  app::RunFinishSteps(paths, options, m_desktopShell, [this](HANDLE process) { return WaitForScript(process); });
  Close(0);
}
