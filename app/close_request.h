// What a close request (close button, Alt+F4, Esc, the tray's "退出") means in
// each install state, and what the answer to the close question means once
// it comes: the installation may have moved on while the question was open.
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
  // The finishing steps already run (waiting for script.bat): they go on and
  // close the window; only the client's start is dropped.
  kFinishingClosesWithoutClient,
};

// finishingUnderway: FinishInstall is on the stack (state 5 only).
CloseAction DecideCloseRequest(std::int32_t installState, bool finishingUnderway = false);

// RequestClose's result: 1 when the window is being closed.
int CloseRequestResult(CloseAction action, bool confirmed);

enum class CloseAnswer {
  kStay,                   // Cancel, or the box closed without OK
  kClose,                  // OK: 9100 and Close(0)
  kStopDownloadThenClose,  // OK during the download: bWork = 0 first
  kTooLate,                // OK after the extraction or the finishing began: ignored, the installation completes
};

// The answer to "确认放弃安装吗？" judged by the state when it came.
CloseAnswer ResolveCloseAnswer(bool confirmed, std::int32_t stateNow);

}  // namespace app
