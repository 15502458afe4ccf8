// CMainFrame: the installer's one main window. It holds the state of the
// whole installation, starts the two worker threads, shows the four pages and
// ends with the install report and the client's start at shutdown. The
// decisions live in app/'s plain rules; this class asks the system and the
// controls, calls them and applies what they return.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/carousel.h"
#include "app/drive_survey.h"
#include "app/report_events.h"
#include "app/shared_fields.h"
#include "app/start_gate.h"
#include "app/update_cfg.h"
#include "app/worker_thread.h"
#include "kit/win/window_impl_base.h"
#include "net/download_progress.h"
#include "net/resume_range.h"
#include "net/root_store.h"
#include "report/install_report.h"
#include "sys/desktop_shell_start.h"
#include "sys/install_folder.h"
#include "sys/shared_value.h"
#include "trust/cng_verifier.h"

namespace kit {
class Button;
class Control;
class Edit;
class Option;
class Progress;
class RichEdit;
class TabLayout;
}  // namespace kit

// The four paths of an installation.
struct InstallPaths {
  std::wstring strTempDir;     // GetTempPathW, ends with "\"
  std::wstring strInstallDir;  // the directory the installation uses
  std::wstring strUpdateDir;   // GetUpdateDir, ends with "\"
  std::wstring strServerBase;  // base URL + channel folder, no final "/"
};

class CMainFrame : public kit::WindowImplBase, public LibCurlCallBack {
 public:
  // The skin must outlive the window.
  explicit CMainFrame(const kit::Skin& skin);
  ~CMainFrame() override;

  // LibCurlCallBack: the download's fraction, from any thread.
  void SetProgress(float fraction) override;

  // AddReportEvent: queued when forced or while fewer than 200 are queued.
  void AddReportEvent(const std::string& code, bool force);
  // 1 when the window is being closed, 0 when the request was declined or ignored.
  int RequestClose();

 protected:
  // WindowImplBase hooks.
  LPCWSTR GetWindowClassName() const override;
  std::wstring GetSkinFolder() override { return L"skin\\install"; }
  std::wstring GetSkinFile() const override { return L"main.xml"; }
  void InitWindow() override { Init(); }
  void Notify(const kit::Notification& msg) override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  void OnFinalMessage(HWND hWnd) override;
  // Keeps the object alive while any handler, and so any modal loop inside
  // one, is on the stack: the window may be destroyed under it.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual void OnClick(const kit::Notification& msg);
  virtual void OnTextChanged(const kit::Notification& msg);

 private:
  // Start-up (main_frame.cpp).
  void Init();
  void PrepareEnvironment();
  void BindControls();
  // Tab scope, default and cancel buttons, names for screen readers.
  void BindKeyboard();

  // Pages and clicks (main_frame_pages.cpp).
  void ToggleSpread();
  void ApplyLicenseRule();
  void OpenLicensePage();
  void HideToTray();
  void OnTrayNotify(LPARAM mouseMessage);
  void StartInstall();
  bool CloseRunningClient();
  bool CreateInstallFolders();

  // Install directory (main_frame_path.cpp).
  void ScanDrives();
  void SetPathState(int state);
  void UpdateDiskSpaceText();
  void BrowseForFolder();
  void OnPathEditConfirmed();

  // Worker threads and the progress page (main_frame_work.cpp).
  void StartPrepareThread();
  void StartPackageThread();
  void OnVersionInfo();
  void OnTimer(UINT_PTR id);
  void OnProgressTimer();
  void OnCarouselTimer();
  void ShowProgress(int percent);
  int DownloadFileOK();
  void FinishInstall(bool startClient);
  // Answers from the worker threads' own message boxes.
  int AskFromWorker(const std::wstring& text, int buttons);
  // A box of this thread; after it returns, WindowGone() tells whether the
  // window was destroyed meanwhile (the object is then only held).
  int Ask(const std::wstring& text, int buttons);
  bool WindowGone() const { return m_bWindowGone; }
  // Closes a question this thread shows (the close question once the
  // installation has moved past it); its answer is then no answer.
  void CloseOwnBoxes();
  // FinishInstall's wait for script.bat: the window goes on working.
  bool WaitForScript(HANDLE process);
  // At shutdown: a box a worker thread shows is closed, so the thread ends.
  void CloseWorkerBoxes();

  // m_nInstallState, which the package thread writes too.
  std::int32_t InstallState() const { return sys::LoadShared(m_nInstallState); }
  void SetInstallState(std::int32_t state) { sys::StoreShared(m_nInstallState, state); }

  void SelectPage(int index);
  kit::Control* Find(const wchar_t* name);

  // Controls of the layout, looked up by name; null when missing.
  kit::Button* m_pInstallBtn = nullptr;
  kit::Button* m_pUnspreadBtn = nullptr;
  kit::Button* m_pSpreadBtn = nullptr;
  kit::Button* m_pBrowseBtn = nullptr;
  kit::Button* m_pBtnLicense = nullptr;
  kit::Control* m_pCarousel = nullptr;
  kit::Option* m_pOptLicense = nullptr;
  kit::Control* m_pLabelLicenseTip = nullptr;
  kit::Button* m_pLicenseOkBtn = nullptr;
  kit::Option* m_pOptStartOn = nullptr;
  kit::Option* m_pOptStartMenu = nullptr;
  kit::Option* m_pOptTaskBar = nullptr;
  kit::Option* m_pOptDesktop = nullptr;
  kit::Edit* m_pPathEdit = nullptr;
  kit::Control* m_pDiskText = nullptr;
  kit::Control* m_pDiskTextError = nullptr;
  kit::Button* m_pBtnStartTy = nullptr;
  kit::Control* m_pInstallTip = nullptr;
  kit::Control* m_pProgressTip = nullptr;
  kit::Progress* m_pProgressBar = nullptr;
  kit::Button* m_pInstallHideBtn = nullptr;
  kit::TabLayout* m_pStepTabLayout = nullptr;

  app::ReportEventList m_vecReportEvents;
  // What a broken package download left to continue; the package thread
  // alone uses it, one run at a time.
  net::ResumeState m_packageResume;
  // libcurl's trust anchors for the run, loaded by the preparation thread
  // before its first request (net/root_store.h).
  net::RootStore m_rootStore;
  InstallReport m_report;
  InstallPaths m_paths;
  // strInstallDir, held from its check until the script has run and the
  // client has been started (after OnDestroy's last step, with the object).
  sys::InstallFolder m_installFolder;
  // The signed-in user's shell for the pins and the client's start, looked
  // for during the download.
  DesktopShell m_desktopShell;
  NOTIFYICONDATAW m_nid{};
  std::wstring m_strInstallDir;
  std::int32_t m_nInstallState = 0;
  // The licence page's way back and whether the install button may act.
  app::StartGate m_startGate;
  // update.cfg as received: written by the preparation thread before
  // WM_PREPARE_DONE, read by this thread after it only.
  app::ReceivedUpdateCfg m_updateCfg;
  // The checks of a signed update.cfg, when the build holds keys.
  const trust::UpdateKeySet m_updateKeys = trust::BuildUpdateKeys();
  const trust::CngVerifier m_updateVerifier;
  std::vector<app::DriveInfo> m_vecDrives;
  float m_fAppSize = 0;
  std::wstring m_strDefaultDir;
  int m_bSpread = 0;
  float m_fProgress = 0;
  int m_bTaskBarSupported = 1;
  app::WorkerThread m_hThreadPrepare;
  app::CarouselList m_vecCarousel;
  int m_bCarousel = 0;
  app::WorkerThread download_whole_packge_thread_;
  int bWork = 1;
  int m_bPackageOK = 0;
  int m_bLaunchClient = 0;
  int m_bOldVersionInstalled = 0;
  int m_bSameVersionInstalled = 0;
  std::uint32_t m_dwPackageStart = 0;

  app::CarouselCursor m_carouselCursor;
  bool m_bProgressTimer = false;
  // Handlers on the stack, and whether the window has had its final message.
  int m_holds = 0;
  bool m_bWindowGone = false;
  // FinishInstall is on the stack (waiting for script.bat, say).
  bool m_bFinishing = false;
  // Threads whose message boxes the shutdown closes.
  std::atomic<DWORD> m_prepareThreadId{0};
  std::atomic<DWORD> m_packageThreadId{0};
  // The fields above the worker threads use too, accessed through
  // sys/shared_value.h only: built once, handed to both jobs and the shutdown.
  const app::SharedFields m_shared{m_nInstallState, m_fProgress, m_bCarousel, bWork, m_bPackageOK, m_dwPackageStart};
};
