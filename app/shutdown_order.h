// The order of OnDestroy: stop the worker threads cooperatively, end them by
// force only as the last resort, then start the installed client before the
// install report, which may take tens of seconds against a dead server.
#pragma once

#include <windows.h>

#include <functional>

#include "app/shared_fields.h"
#include "app/worker_thread.h"

namespace app {

// Time each worker gets to end by itself.
inline constexpr DWORD kWorkerStopMs = 2000;

struct ShutdownSteps {
  const SharedFields* shared = nullptr;   // the window's: bWork = 0 stops both threads
  WorkerThread* prepareThread = nullptr;  // m_hThreadPrepare
  WorkerThread* packageThread = nullptr;  // download_whole_packge_thread_
  // Closes a message box a worker thread shows (its answer is then 1).
  // Called again every 100 ms while a worker is held, for a box that opens
  // late; nothing when none is open.
  std::function<void()> closeWorkerBoxes;
  std::function<void()> releaseInstanceMutex;
  bool launchClient = false;       // m_bLaunchClient
  std::function<void()> startClient;  // StartClient(the held strInstallDir)
  std::function<void()> sendReport;   // m_report.SendInstallReport(events)
};

// Both threads ended by themselves (none had to be terminated).
bool RunShutdown(const ShutdownSteps& steps);

}  // namespace app
