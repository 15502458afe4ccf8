/*
 * Turns the install state into an action for a close request, then the action into the request's
 * result. Where the user is asked first, ResolveCloseAnswer runs the same decision again on the
 * state at the time of the answer. Nothing is stored here, so the caller has to pass the current
 * state each time.
 */
#include "app/close_request.h"

#include "app/install_state.h"

namespace app {

CloseAction DecideCloseRequest(std::int32_t installState, bool finishingUnderway) {
  switch (installState) {
    case kStateStarting:
    case kStateReady:
    case kStateLicensePage:
      return CloseAction::kAskThenClose;
    case kStatePreparing:
    case kStateDownloading:
      return CloseAction::kAskStopDownloadThenClose;
    case kStateFinishing:
      return finishingUnderway ? CloseAction::kFinishingClosesWithoutClient : CloseAction::kFinishThenClose;
    // Extraction ends up here, and so does a state number not listed above.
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
    case CloseAction::kFinishingClosesWithoutClient:
      return 1;
    case CloseAction::kIgnore:
      break;
  }
  return 0;
}

CloseAnswer ResolveCloseAnswer(bool confirmed, std::int32_t stateNow) {
  if (!confirmed) return CloseAnswer::kStay;
  // finishingUnderway can stay at its default: both finishing actions fall into the default branch
  // below and give kTooLate.
  switch (DecideCloseRequest(stateNow)) {
    case CloseAction::kAskThenClose:
      return CloseAnswer::kClose;
    case CloseAction::kAskStopDownloadThenClose:
      return CloseAnswer::kStopDownloadThenClose;
    default:
      return CloseAnswer::kTooLate;
  }
}

}  // namespace app
