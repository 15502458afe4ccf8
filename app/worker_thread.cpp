/*
 * Runs one callable on a _beginthreadex thread and holds its handle until a join collects the exit
 * code. Start passes a heap copy of the callable to RunWork, which frees it when the work returns.
 * The joins differ in how they wait, and each ends in Release, which reads the exit code before
 * the handle closes. Nothing here locks handle_ or exitCode_, so these calls belong on one owning
 * thread.
 */
#include "app/worker_thread.h"

#include <process.h>

#include <memory>

namespace app {
namespace {

constexpr DWORD kTerminateWaitMs = 5000;

unsigned __stdcall RunWork(void* argument) {
  std::unique_ptr<std::function<unsigned()>> work(static_cast<std::function<unsigned()>*>(argument));
  return (*work)();
}

}  // namespace

bool WorkerThread::Start(std::function<unsigned()> work) {
  if (handle_.valid() || !work) return false;
  auto owned = std::make_unique<std::function<unsigned()>>(std::move(work));
  // owned keeps the callable until the thread is known to exist, so a failed creation frees it on
  // return.
  const uintptr_t thread = ::_beginthreadex(nullptr, 0, &RunWork, owned.get(), 0, nullptr);
  if (thread == 0) return false;
  (void)owned.release();  // RunWork owns it now
  handle_.reset(reinterpret_cast<HANDLE>(thread));
  exitCode_ = STILL_ACTIVE;
  return true;
}

bool WorkerThread::Running() const {
  return handle_.valid() && ::WaitForSingleObject(handle_.get(), 0) == WAIT_TIMEOUT;
}

bool WorkerThread::Join(DWORD timeoutMs) {
  if (!handle_.valid()) return true;
  if (::WaitForSingleObject(handle_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
  Release();
  return true;
}

bool WorkerThread::JoinAnsweringSends(DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (handle_.valid()) {
    // Unsigned subtraction survives the tick counter wrapping: start 0xFFFFFFF0 and now 0x10 still
    // give 32 ms.
    const DWORD waited = ::GetTickCount() - start;
    const DWORD left = waited >= timeoutMs ? 0 : timeoutMs - waited;
    HANDLE thread = handle_.get();
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0) {
      Release();
      break;
    }
    if (woke != WAIT_OBJECT_0 + 1) return false;
    // Peeking delivers the sent messages; the queue itself is left alone.
    MSG msg{};
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return true;
}

bool WorkerThread::JoinOrTerminate(DWORD timeoutMs) {
  if (Join(timeoutMs)) return true;
  // Termination is asynchronous; wait for it, but never hang here.
  if (::TerminateThread(handle_.get(), 0)) ::WaitForSingleObject(handle_.get(), kTerminateWaitMs);
  Release();
  return false;
}

void WorkerThread::Release() {
  DWORD code = STILL_ACTIVE;
  if (::GetExitCodeThread(handle_.get(), &code)) exitCode_ = code;
  handle_.reset();
}

}  // namespace app
