// Thread_Prepare's work: fetch the server's update.cfg into memory, asking the
// user to retry for as long as that fails; in a build with keys fetch its
// signature too and take the file only when it is the publisher's; leave a
// copy in the temporary folder for the client.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/carousel.h"
#include "app/report_events.h"
#include "app/shared_fields.h"
#include "app/update_cfg.h"
#include "app/worker_host.h"
#include "net/root_store.h"
#include "trust/signature_verifier.h"
#include "trust/update_keys.h"

namespace app {

struct PrepareJob {
  // Build settings and the window's paths.
  std::wstring baseUrl;   // the download server, ends with "/"
  std::string channel;    // "GA" selects "LANQI"
  std::wstring tempDir;   // strTempDir, ends with "\"

  // Members of the window the thread writes. serverBase and received are
  // written before done() is called; the window reads them after that only.
  std::wstring* serverBase = nullptr;            // strServerBase
  ReceivedUpdateCfg* received = nullptr;          // m_updateCfg: the bytes and what they say
  CarouselList* carousel = nullptr;               // m_vecCarousel
  ReportEventList* events = nullptr;              // m_vecReportEvents
  // m_rootStore: loaded here before the first request, for every libcurl
  // request of the run (the package's too). May be null (each loads its own).
  net::RootStore* roots = nullptr;
  // The window's shared fields: m_bCarousel is set here, and bWork = 0 stops
  // the download and the loop (shutdown). Never null.
  const SharedFields* shared = nullptr;

  // The build's keys: when there are any, update.cfg is taken only with a
  // valid update.cfg.sig by one of them (trust/update_trust.h). verifier is
  // then never null; acceptedSerial reads the highest Serial this machine
  // has accepted and acceptSerial raises it (false: it could not).
  trust::UpdateKeySet keys;
  const trust::SignatureVerifier* verifier = nullptr;
  std::function<std::uint64_t()> acceptedSerial;
  std::function<bool(std::uint64_t)> acceptSerial;

  WorkerHost host;
  // Posts WM_PREPARE_DONE; the window then applies the version information
  // and moves from state 0 to 1.
  std::function<void()> done;
};

enum class PrepareOutcome {
  kFetched,   // update.cfg is in memory, done() was called
  kDeclined,  // the user answered Cancel; host.close() was called
  kRefused,   // update.cfg is not the publisher's: "服务器配置异常！", host.close() was called
  kStopped,   // keepWorking became 0; nothing more was asked or closed
};

// Runs on the preparation thread until one of the outcomes.
PrepareOutcome RunPrepareJob(const PrepareJob& job);

}  // namespace app
