#include "app/shutdown_order.h"

#include <algorithm>

#include "app/installer_texts.h"
#include "sys/public_function.h"
#include "sys/shared_value.h"

namespace app {
namespace {

// How often a box that opened after the stop request is closed again.
constexpr DWORD kBoxSweepMs = 100;

// Waits up to kWorkerStopMs, closing the thread's boxes meanwhile; terminates
// it after that.
bool StopWorker(WorkerThread& thread, const std::function<void()>& closeBoxes) {
  const DWORD start = ::GetTickCount();
  while (thread.Held()) {
    if (closeBoxes) closeBoxes();
    const DWORD waited = ::GetTickCount() - start;
    if (waited >= kWorkerStopMs) return thread.JoinOrTerminate(0);
    // Pumping sent messages: a worker closing its box enables the window
    // this thread is destroying, and waits for that.
    thread.JoinAnsweringSends(std::min(kBoxSweepMs, kWorkerStopMs - waited));
  }
  return true;
}

}  // namespace

bool RunShutdown(const ShutdownSteps& steps) {
  CPublicFunction::WriteLog(kLogDestroyBegin);
  sys::StoreShared(steps.shared->keepWorking, 0);
  bool ended = true;
  for (WorkerThread* thread : {steps.prepareThread, steps.packageThread}) {
    if (thread != nullptr && !StopWorker(*thread, steps.closeWorkerBoxes)) {
      CPublicFunction::WriteLog(kLogWorkerTerminated);
      ended = false;
    }
  }
  CPublicFunction::WriteLog(kLogDestroyEnd);
  if (steps.releaseInstanceMutex) steps.releaseInstanceMutex();
  if (steps.launchClient && steps.startClient) steps.startClient();
  if (steps.sendReport) steps.sendReport();
  return ended;
}

}  // namespace app
