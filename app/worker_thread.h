// The one owner of a worker thread's handle. The thread never closes it
// itself; the owner closes it exactly once, after the thread has ended or,
// as the last resort at shutdown, after terminating it.
#pragma once

#include <windows.h>

#include <functional>

#include "sys/handles.h"

namespace app {

class WorkerThread {
 public:
  WorkerThread() = default;
  // Closes the handle without waiting: join or stop the thread first.
  ~WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts work on a new thread (_beginthreadex); its result becomes the exit
  // code. False when a thread is still held (running or not yet joined) or
  // the thread cannot be created.
  bool Start(std::function<unsigned()> work);

  // A thread is held: started and not yet joined.
  bool Held() const { return handle_.valid(); }
  // A held thread that has not ended yet.
  bool Running() const;

  // Waits up to timeoutMs for the thread to end; then closes the handle and
  // keeps its exit code. True when no thread is held any more.
  bool Join(DWORD timeoutMs);
  // Join for a thread whose window owns the caller's: messages other threads
  // send to this thread's windows (a worker's box enabling its owner) are
  // answered meanwhile, so the worker is not stuck waiting for the caller.
  // Nothing posted is dispatched.
  bool JoinAnsweringSends(DWORD timeoutMs);
  // Join, and when the thread is still running after timeoutMs, terminate it
  // (it may leave a partly written file behind). True when it ended by itself.
  bool JoinOrTerminate(DWORD timeoutMs);

  // The exit code of the last joined thread; STILL_ACTIVE before.
  DWORD exitCode() const { return exitCode_; }

 private:
  void Release();

  sys::UniqueHandle handle_;
  DWORD exitCode_ = STILL_ACTIVE;
};

}  // namespace app
