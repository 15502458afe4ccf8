#include "app/close_request.h"

#include "app/install_state.h"

namespace app {

CloseAction DecideCloseRequest(std::int32_t installState) {
  switch (installState) {
    case kStateStarting:
    case kStateReady:
    case kStateLicensePage:
      return CloseAction::kAskThenClose;
    case kStatePreparing:
    case kStateDownloading:
      return CloseAction::kAskStopDownloadThenClose;
    case kStateFinishing:
      return CloseAction::kFinishThenClose;
    default:
      return CloseAction::kIgnore;
  }
}

int CloseRequestResult(CloseAction action, bool confirmed) {
  switch (action) {
    case CloseAction::kAskThenClose:
    case CloseAction::kAskStopDownloadThenClose:
      return confirmed ? 1 : 0;
    case CloseAction::kFinishThenClose:
      return 1;
    case CloseAction::kIgnore:
      break;
  }
  return 0;
}

}  // namespace app
