// Thread_Prepare's work: fetch the server's update.cfg into the temporary
// folder, asking the user to retry for as long as that fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/carousel.h"
#include "app/report_events.h"
#include "app/worker_host.h"

namespace app {

struct PrepareJob {
  // Build settings and the window's paths.
  std::wstring baseUrl;   // the download server, ends with "/"
  std::string channel;    // "GA" selects "LANQI"
  std::wstring tempDir;   // strTempDir, ends with "\"

  // Members of the window the thread writes. serverBase is written before
  // done() is called and read by the package thread later.
  std::wstring* serverBase = nullptr;            // strServerBase
  volatile std::int32_t* installState = nullptr;  // m_nInstallState: 1 once fetched
  CarouselList* carousel = nullptr;               // m_vecCarousel
  volatile int* carouselEnabled = nullptr;        // m_bCarousel
  ReportEventList* events = nullptr;              // m_vecReportEvents
  // bWork: 0 stops the download and the loop (shutdown). Never null.
  volatile int* keepWorking = nullptr;

  WorkerHost host;
  // Posts WM_PREPARE_DONE.
  std::function<void()> done;
};

enum class PrepareOutcome {
  kFetched,   // update.cfg is in place, done() was called
  kDeclined,  // the user answered Cancel; host.close() was called
  kStopped,   // keepWorking became 0; nothing more was asked or closed
};

// Runs on the preparation thread until one of the outcomes.
PrepareOutcome RunPrepareJob(const PrepareJob& job);

}  // namespace app
