#include <gtest/gtest.h>

#include "app/close_request.h"
#include "app/install_state.h"

namespace {

TEST(CloseRequestTest, ByState) {
  using app::CloseAction;
  struct Case {
    std::int32_t state;
    CloseAction action;
    int resultAfterOk;
    int resultAfterCancel;
  };
  const Case cases[] = {
      {kStateStarting, CloseAction::kAskThenClose, 1, 0},
      {kStateReady, CloseAction::kAskThenClose, 1, 0},
      {kStatePreparing, CloseAction::kAskStopDownloadThenClose, 1, 0},
      {kStateDownloading, CloseAction::kAskStopDownloadThenClose, 1, 0},
      {kStateExtracting, CloseAction::kIgnore, 0, 0},
      {kStateFinishing, CloseAction::kFinishThenClose, 1, 1},
      {kStateLicensePage, CloseAction::kAskThenClose, 1, 0},
      {-1, CloseAction::kIgnore, 0, 0},
      {7, CloseAction::kIgnore, 0, 0},
  };
  for (const auto& c : cases) {
    const CloseAction action = app::DecideCloseRequest(c.state);
    EXPECT_EQ(action, c.action) << c.state;
    EXPECT_EQ(app::CloseRequestResult(action, true), c.resultAfterOk) << c.state;
    EXPECT_EQ(app::CloseRequestResult(action, false), c.resultAfterCancel) << c.state;
  }
}

}  // namespace
