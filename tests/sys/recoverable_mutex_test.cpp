// The lock a terminated thread cannot keep: the log, the folder creation and
// the report's event list are taken after the shutdown ended a worker by force.
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "sys/handles.h"
#include "sys/recoverable_mutex.h"

namespace {

TEST(RecoverableMutexTest, ALockItsHolderNeverReleasedIsTakenAgain) {
  struct Case {
    const char* how;
    bool terminate;  // TerminateThread, as the shutdown's last resort; else the thread just returns
  };
  for (const Case& c : {Case{"terminated", true}, Case{"returned", false}}) {
    sys::RecoverableMutex mutex;
    const sys::UniqueHandle held(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const sys::UniqueHandle never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    struct Context {
      sys::RecoverableMutex* mutex;
      HANDLE held;
      HANDLE never;
      bool wait;
    } context{&mutex, held.get(), never.get(), c.terminate};
    const sys::UniqueHandle thread(::CreateThread(
        nullptr, 0,
        [](void* argument) -> DWORD {
          auto* ctx = static_cast<Context*>(argument);
          ctx->mutex->lock();
          ::SetEvent(ctx->held);
          if (ctx->wait) ::WaitForSingleObject(ctx->never, INFINITE);
          return 0;
        },
        &context, 0, nullptr));
    ASSERT_TRUE(thread) << c.how;
    ASSERT_EQ(::WaitForSingleObject(held.get(), 5000), WAIT_OBJECT_0) << c.how;
    if (c.terminate) ::TerminateThread(thread.get(), 1);
    ASSERT_EQ(::WaitForSingleObject(thread.get(), 5000), WAIT_OBJECT_0) << c.how;

    // A hang here is the fault: the lock would be lost with its holder.
    std::thread taker([&] {
      const std::lock_guard<sys::RecoverableMutex> lock(mutex);
    });
    taker.join();
    SUCCEED() << c.how;
  }
}

TEST(RecoverableMutexTest, ExcludesWhileHeld) {
  sys::RecoverableMutex mutex;
  int inside = 0;
  int overlaps = 0;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      const std::lock_guard<sys::RecoverableMutex> lock(mutex);
      if (++inside != 1) ++overlaps;
      --inside;
    }
  };
  std::thread a(work);
  std::thread b(work);
  a.join();
  b.join();
  EXPECT_EQ(overlaps, 0);
}

}  // namespace
