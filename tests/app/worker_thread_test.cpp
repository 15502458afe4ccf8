// The worker-thread owner and the shutdown order built on it.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "app/installer_texts.h"
#include "app/shutdown_order.h"
#include "app/worker_thread.h"
#include "sys/handles.h"
#include "sys/shared_value.h"
#include "tests/app/window_fields.h"
#include "tests/support/log_tail.h"

namespace app_test {
namespace {

using testing::ElementsAre;
using testing_support::Gbk;
using testing_support::LogTail;

// Registered while the globals are initialised, before the tests run. GoogleTest owns the
// environment and deletes it; the pointer is there only to give the call a place at namespace
// scope.
const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"workers"));

// The count covers the whole process and not just one thread object, so the code between two
// readings must close every handle it opens.
DWORD HandleCount() {
  DWORD count = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &count);
  return count;
}

// A manual-reset event that starts unsignalled. Once set it stays set, so a thread that reaches
// its wait late still gets through.
sys::UniqueHandle NewEvent() { return sys::UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

TEST(WorkerThreadTest, JoinKeepsTheExitCodeAndClosesTheHandleOnce) {
  // Taken before the thread exists. The inner block makes sure that the WorkerThread is destroyed
  // before the second reading, so a handle left open or closed late shows as a difference.
  const DWORD before = HandleCount();
  {
    app::WorkerThread thread;
    ASSERT_TRUE(thread.Start([] { return 42u; }));
    EXPECT_TRUE(thread.Held());
    // The first thread may well have ended by now. What blocks a new start is the handle still
    // being held, not the thread still running, so a Join has to come in between.
    EXPECT_FALSE(thread.Start([] { return 1u; })) << "a second thread while one is held";
    EXPECT_TRUE(thread.Join(INFINITE));
    EXPECT_FALSE(thread.Held());
    EXPECT_FALSE(thread.Running());
    // The exit code is still available after the handle is gone, and it stays until a later
    // thread's code replaces it, as the 7 does below.
    EXPECT_EQ(thread.exitCode(), 42u);
    EXPECT_TRUE(thread.Join(0)) << "nothing left to join";
    // Reusable once joined, as the package thread is after a failed download.
    ASSERT_TRUE(thread.Start([] { return 7u; }));
    EXPECT_TRUE(thread.Join(INFINITE));
    EXPECT_EQ(thread.exitCode(), 7u);
  }
  EXPECT_EQ(HandleCount(), before);
}

TEST(WorkerThreadTest, TimeOutLeavesTheThreadHeldUntilItEnds) {
  const sys::UniqueHandle release = NewEvent();
  app::WorkerThread thread;
  // The code 5 shows that the wait ended because the event was set; a failed wait would give 6.
  ASSERT_TRUE(thread.Start([&] { return ::WaitForSingleObject(release.get(), INFINITE) == WAIT_OBJECT_0 ? 5u : 6u; }));
  // A join that times out changes nothing: the handle stays, and the same thread can be joined
  // again later.
  EXPECT_FALSE(thread.Join(50));
  EXPECT_TRUE(thread.Held());
  EXPECT_TRUE(thread.Running());
  ::SetEvent(release.get());
  EXPECT_TRUE(thread.Join(INFINITE));
  EXPECT_EQ(thread.exitCode(), 5u);
}

TEST(WorkerThreadTest, TerminatesOnlyAThreadThatWillNotEnd) {
  const sys::UniqueHandle never = NewEvent();
  app::WorkerThread stuck;
  ASSERT_TRUE(stuck.Start([&] { return ::WaitForSingleObject(never.get(), INFINITE); }));
  // False says that the thread had to be terminated. The handle is given up in this case too, so
  // the object ends in the same state as after a normal join.
  EXPECT_FALSE(stuck.JoinOrTerminate(100));
  EXPECT_FALSE(stuck.Held());
  // WAIT_OBJECT_0 is also 0, but the event is never set, so this 0 cannot have come from the
  // thread's own return.
  EXPECT_EQ(stuck.exitCode(), 0u);  // TerminateThread's code

  app::WorkerThread quick;
  ASSERT_TRUE(quick.Start([] { return 3u; }));
  // The 5000 ms are an upper limit, and a thread that ends in time keeps its own exit code.
  EXPECT_TRUE(quick.JoinOrTerminate(5000));
  EXPECT_EQ(quick.exitCode(), 3u);
}

// What OnDestroy does, with threads standing in for the two workers.
class ShutdownTest : public ::testing::Test {
 protected:
  // Repeats in a row are stored once, so the expected lists do not depend on how often a shutdown
  // closes the boxes while it waits. The lock lets the steps be recorded from any thread.
  void Record(const std::string& step) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (steps_.empty() || steps_.back() != step) steps_.push_back(step);
  }
  // The steps hold pointers to the fixture's members and callbacks that capture this, so they are
  // valid only while the fixture lives.
  app::ShutdownSteps Steps(bool launchClient) {
    app::ShutdownSteps steps;
    steps.shared = &fields_.view;
    steps.prepareThread = &prepare_;
    steps.packageThread = &package_;
    // Setting the event stands in for closing a message box: a worker that waits on it goes on as
    // if its question had been answered.
    steps.closeWorkerBoxes = [this] {
      Record("close boxes");
      ::SetEvent(box_.get());
    };
    steps.releaseInstanceMutex = [this] { Record("release mutex"); };
    steps.launchClient = launchClient;
    // Filled in even when launchClient is false, so a client started against that flag would
    // appear in the recorded steps.
    steps.startClient = [this] { Record("start client"); };
    steps.sendReport = [this] { Record("send report"); };
    return steps;
  }

  WindowFields fields_;
  app::WorkerThread prepare_;
  app::WorkerThread package_;
  sys::UniqueHandle box_ = NewEvent();
  std::mutex mutex_;
  std::vector<std::string> steps_;
};

TEST_F(ShutdownTest, WorkersStopByThemselvesAndTheClientStartsBeforeTheReport) {
  LogTail log;
  // The preparation thread sits in its retry question until the box closes.
  ASSERT_TRUE(prepare_.Start([this] {
    ::WaitForSingleObject(box_.get(), INFINITE);
    return 0u;
  }));
  // The package thread downloads until the flag is cleared.
  ASSERT_TRUE(package_.Start([this] {
    while (sys::LoadShared(fields_.keepWorking) != 0) ::Sleep(5);
    return 0u;
  }));

  // True means that both workers ended by themselves. Each depends on a different signal, so this
  // fails if the shutdown leaves out either the boxes or the flag.
  EXPECT_TRUE(app::RunShutdown(Steps(true)));

  EXPECT_EQ(fields_.keepWorking, 0);
  EXPECT_FALSE(prepare_.Held());
  EXPECT_FALSE(package_.Held());
  // The order is the point here: the instance mutex is free before the client starts, and the
  // report goes out last.
  EXPECT_THAT(steps_, ElementsAre("close boxes", "release mutex", "start client", "send report"));
  EXPECT_THAT(log.Lines(), ElementsAre(Gbk(app::kLogDestroyBegin), Gbk(app::kLogDestroyEnd)));
}

TEST_F(ShutdownTest, AThreadThatIgnoresTheStopIsTerminatedAtTheEnd) {
  const sys::UniqueHandle never = NewEvent();
  ASSERT_TRUE(package_.Start([&] { return ::WaitForSingleObject(never.get(), INFINITE); }));

  LogTail log;

  // False reports the terminated thread, but the remaining steps still run: the mutex is released
  // and the report is sent. Only the start of the client is missing, because it was not asked for.
  EXPECT_FALSE(app::RunShutdown(Steps(false)));

  EXPECT_FALSE(package_.Held());
  EXPECT_THAT(steps_, ElementsAre("close boxes", "release mutex", "send report"));
  EXPECT_THAT(log.Lines(), ElementsAre(Gbk(app::kLogDestroyBegin), Gbk(app::kLogWorkerTerminated),
                                       Gbk(app::kLogDestroyEnd)));
}

TEST_F(ShutdownTest, AWorkerWaitingForTheClosingWindowEndsByItself) {
  // The worker's box, closed by the shutdown, enables its owner: a message
  // sent to the window this thread is destroying, answered only while this
  // thread waits by answering sent messages.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ShutdownTestOwner";
  ::RegisterClassW(&windowClass);
  // A window belongs to the thread that creates it, so messages sent to it from the worker must be
  // answered by this thread, the one that runs the shutdown.
  const HWND owner = ::CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                       nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(owner, nullptr);
  ::EnableWindow(owner, FALSE);
  LogTail log;
  ASSERT_TRUE(prepare_.Start([this, owner] {
    ::WaitForSingleObject(box_.get(), INFINITE);
    ::EnableWindow(owner, TRUE);
    return 0u;
  }));

  // With a plain wait the two threads would block each other: EnableWindow in the worker waits for
  // this thread's answer while this thread waits for the worker. The join would then run into its
  // time-out, return false and log a terminated worker.
  EXPECT_TRUE(app::RunShutdown(Steps(false)));

  EXPECT_FALSE(prepare_.Held());
  // Shows that the worker really got through its EnableWindow call and was not cut off in it.
  EXPECT_TRUE(::IsWindowEnabled(owner));
  EXPECT_THAT(log.Lines(), ElementsAre(Gbk(app::kLogDestroyBegin), Gbk(app::kLogDestroyEnd)));
  ::DestroyWindow(owner);
}

TEST_F(ShutdownTest, NoThreadsLeftIsQuick) {
  EXPECT_TRUE(app::RunShutdown(Steps(false)));
  // With no thread held there are no boxes to close, so that step is left out, while the mutex and
  // the report do not depend on the workers.
  EXPECT_THAT(steps_, ElementsAre("release mutex", "send report"));
}

}  // namespace
}  // namespace app_test
