// The installer's fixed texts: questions and errors shown to the user, fixed
// control texts, names of the window and mutex, and the main window's log
// lines. Texts with a number in them are formatted in formatted_texts.h.
#pragma once

namespace app {

// Window, mutex, tray.
inline constexpr wchar_t kWindowClassName[] = L"澜启股票安装程序";
inline constexpr wchar_t kWindowTitle[] = L"澜启股票安装程序";
inline constexpr wchar_t kTrayTip[] = L"澜启股票安装程序";
inline constexpr wchar_t kTrayExitText[] = L"退出";
inline constexpr wchar_t kInstanceMutexName[] = L"LANQI_INSTALL";
// Title of the boxes raised through ShowMessage.
inline constexpr wchar_t kMessageTitle[] = L"澜启股票 安装";

// Questions and errors.
inline constexpr wchar_t kTextAlreadyRunning[] = L"您已打开一个澜启股票安装程序！";
inline constexpr wchar_t kTextTempDirFailed[] = L"临时目录获取失败,请检查系统配置！";
inline constexpr wchar_t kTextConfirmAbandon[] = L"确认放弃安装吗？";
inline constexpr wchar_t kTextClientRunning[] = L"软件正在运行，是否强制关闭？";
inline constexpr wchar_t kTextOldVersionInstalled[] = L"已安装旧版本，是否覆盖安装？";
inline constexpr wchar_t kTextSameVersionInstalled[] = L"已安装最新版本，是否覆盖安装？";
inline constexpr wchar_t kTextVersionFetchRetry[] = L"客户端版本信息获取失败,是否重试？";
inline constexpr wchar_t kTextServerConfig[] = L"服务器配置异常！";
inline constexpr wchar_t kTextDownloadFailed[] = L"安装文件下载失败,请稍候重试！";
inline constexpr wchar_t kTextExtractionFailed[] = L"主程序文件释放失败,请确认后重试！";

// First page.
inline constexpr wchar_t kTextFetchingVersion[] = L"正在获取版本信息...";
inline constexpr wchar_t kTextNoSpace[] = L"可用空间不足，请更换盘符！";
inline constexpr wchar_t kTextNoSuchDrive[] = L"当前盘符不存在";
inline constexpr wchar_t kTextBrowseTitle[] = L"请选择安装路径";
inline constexpr wchar_t kTextLicenseTip[] = L"安装前请阅读并同意此协议";
// licenseTitle: kProductTitle + this; sysTitle: kProductTitle + kSysTitleSuffix.
inline constexpr wchar_t kLicenseTitleSuffix[] = L"用户协议";
inline constexpr wchar_t kSysTitleSuffix[] = L"  安装";
inline constexpr wchar_t kLicenseContentId[] = L"IDR_INSTALL_LICENSE_CONTENT";

// What screen readers hear for the buttons that say it only in their picture.
inline constexpr wchar_t kAccNameInstall[] = L"立即安装";
inline constexpr wchar_t kAccNameLicense[] = L"用户协议";
inline constexpr wchar_t kAccNameUnspread[] = L"自定义安装";
inline constexpr wchar_t kAccNameSpread[] = L"收起";

// Log lines of the main window.
inline constexpr wchar_t kLogDestroyBegin[] = L"[CMainFrame::OnDestroy] m_hThreadPrepare ExitInstance begin";
inline constexpr wchar_t kLogWorkerTerminated[] =
    L"[CMainFrame::OnDestroy] a worker thread did not end within 2000 ms and was terminated";
inline constexpr wchar_t kLogDestroyEnd[] = L"[CMainFrame::OnDestroy] m_hThreadPrepare ExitInstance end";
inline constexpr wchar_t kLogPackageThreadStart[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] Thread_Download_Whole_Packge线程开始";
inline constexpr wchar_t kLogPackageThreadEnd[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] Thread_Download_Whole_Packge线程结束";
inline constexpr wchar_t kLogPackageThreadGone[] = L"[CMainFrame::OnTimer] download_whole_packge_thread_ = null";
inline constexpr wchar_t kLogPackageThreadStill[] = L"[CMainFrame::OnTimer] download_whole_packge_thread_ != null";
inline constexpr wchar_t kLogCloseAnswerTooLate[] =
    L"[CMainFrame::RequestClose] the installation went on while the question was open: the answer is ignored";
inline constexpr wchar_t kLogClientStartDropped[] =
    L"[CMainFrame::RequestClose] closed while the installation finishes: the client will not be started";
inline constexpr wchar_t kLogDownloadFileOk[] = L"[CMainFrame::DownloadFileOK] DownloadFileOK执行";

// Texts of the exceptions that replace any escaping these methods.
inline constexpr char kInitFailure[] = "CMainFrame::Init";
inline constexpr char kFinalMessageFailure[] = "CMainWnd::OnFinalMessage";

}  // namespace app
