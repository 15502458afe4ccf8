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

TEST(CloseRequestTest, FinishingUnderwayKeepsItsCourse) {
  // A close while script.bat is waited for: no second run of the steps; the
  // window closes when they end, without the client.
  const auto action = app::DecideCloseRequest(kStateFinishing, true);
  EXPECT_EQ(action, app::CloseAction::kFinishingClosesWithoutClient);
  EXPECT_EQ(app::CloseRequestResult(action, false), 1);
  // Only state 5 knows the finishing steps.
  EXPECT_EQ(app::DecideCloseRequest(kStateReady, true), app::CloseAction::kAskThenClose);
}

TEST(CloseRequestTest, AnswerJudgedByTheStateWhenItComes) {
  using app::CloseAnswer;
  struct Case {
    bool confirmed;
    std::int32_t stateNow;
    CloseAnswer answer;
  };
  const Case cases[] = {
      {false, kStateDownloading, CloseAnswer::kStay},
      {false, kStateFinishing, CloseAnswer::kStay},
      {true, kStateReady, CloseAnswer::kClose},
      {true, kStateLicensePage, CloseAnswer::kClose},
      {true, kStateStarting, CloseAnswer::kClose},
      {true, kStateDownloading, CloseAnswer::kStopDownloadThenClose},
      {true, kStatePreparing, CloseAnswer::kStopDownloadThenClose},
      // Asked during the download, answered after it failed: still abandoned.
      {true, kStateReady, CloseAnswer::kClose},
      // The installation moved on under the open question: it completes.
      {true, kStateExtracting, CloseAnswer::kTooLate},
      {true, kStateFinishing, CloseAnswer::kTooLate},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::ResolveCloseAnswer(c.confirmed, c.stateNow), c.answer) << c.confirmed << " " << c.stateNow;
  }
}

}  // namespace
