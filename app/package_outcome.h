// What the progress timer does once the package thread has ended.
#pragma once

#include <cstdint>

namespace app {

enum class PackageOutcome {
  kFinish,        // DownloadFileOK
  kDownloadFailed,  // "安装文件下载失败,请稍候重试！", back to the first page in state 1
  kNothing,       // the thread already told the user and closed the window
};

// packageOk: m_bPackageOK. threadResult: the thread's exit code (-1 without a
// package name; any other value for a thread that never ran). installState:
// m_nInstallState as the thread left it (4 after a failed extraction).
// keepWorking: bWork (0 once the user stopped the installation).
PackageOutcome DecidePackageOutcome(bool packageOk, std::int32_t threadResult, std::int32_t installState,
                                    bool keepWorking);

}  // namespace app
