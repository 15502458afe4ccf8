// What a close request (close button, Alt+F4, the tray's "退出") means in
// each install state.
#pragma once

#include <cstdint>

namespace app {

enum class CloseAction {
  // ShowMsgBox("确认放弃安装吗？", 1); OK: AddReportEvent("9100", force), Close(0).
  kAskThenClose,
  // The same, but on OK first bWork = 0, so that the download stops.
  kAskStopDownloadThenClose,
  // Nothing: the package is being extracted.
  kIgnore,
  // FinishInstall without starting the client, then Close(0).
  kFinishThenClose,
};

CloseAction DecideCloseRequest(std::int32_t installState);

// RequestClose's result: 1 when the window is being closed.
int CloseRequestResult(CloseAction action, bool confirmed);

}  // namespace app
