#include "app/prepare_work.h"

#include "app/install_locations.h"
#include "app/installer_texts.h"
#include "app/profile_file.h"
#include "net/download_file.h"
#include "sys/user_files.h"
#include "sys/public_function.h"
#include "sys/shared_value.h"
#include "trust/cng_verifier.h"
#include "trust/signature_line.h"
#include "trust/update_trust.h"

namespace app {
namespace {

constexpr wchar_t kLogRefused[] = L"[CMainFrame::Thread_Prepare] update.cfg is refused: ";
constexpr wchar_t kLogAccepted[] = L"[CMainFrame::Thread_Prepare] ";
constexpr wchar_t kLogSerialNotKept[] =
    L"[CMainFrame::Thread_Prepare] the accepted Serial could not be kept in the registry: ";

bool KeepWorking(const PrepareJob& job) { return sys::LoadShared(job.shared->keepWorking) != 0; }

// What one attempt fetched: update.cfg and, in a build with keys, its signature.
struct Fetched {
  bool ok = false;  // false: a transport failure; code and message say which
  std::string code;
  std::wstring message;
  std::string cfg;
  bool signatureReceived = false;
  std::string signature;
};

Fetched FetchVersionInfo(const PrepareJob& job) {
  Fetched fetched;
  if (DownloadToMemory(fetched.code, fetched.message, UpdateCfgUrl(*job.serverBase), TempUpdateCfgPath(job.tempDir),
                       &job.shared->keepWorking, kUpdateCfgMaxBytes, fetched.cfg, job.roots) == 0) {
    return fetched;
  }
  if (job.keys.Empty()) {
    fetched.ok = true;
    return fetched;
  }
  std::string code;
  std::wstring message;
  // A few hundred bytes at most; a larger body is no signature line.
  if (DownloadToMemory(code, message, UpdateCfgSigUrl(*job.serverBase), TempUpdateCfgSigPath(job.tempDir),
                       &job.shared->keepWorking, trust::kSignatureFileMaxBytes, fetched.signature, job.roots) != 0) {
    fetched.ok = true;
    fetched.signatureReceived = true;
    return fetched;
  }
  // libcurl's code 0 is an answer that is no file (a 404): the server has no
  // signature. Too large a body was received, and is no signature line.
  // Anything else is the network's, and asks to retry like update.cfg's.
  if (code == "0" || code == "23") {
    fetched.ok = true;
    fetched.signatureReceived = code == "23";
    fetched.signature.clear();
    return fetched;
  }
  fetched.code = code;
  fetched.message = message;
  return fetched;
}

// The checks of a signed update.cfg; true when it is taken.
bool TrustedByBuild(const PrepareJob& job, const Fetched& fetched, const UpdateCfg& cfg) {
  trust::UpdateCfgEvidence evidence;
  evidence.cfgBytes = fetched.cfg;
  evidence.signatureReceived = fetched.signatureReceived;
  evidence.signature = fetched.signature;
  evidence.serial = cfg.serial;
  evidence.expires = cfg.expires;
  const std::uint64_t accepted = job.acceptedSerial ? job.acceptedSerial() : 0;
  const trust::TrustDecision decision =
      trust::DecideUpdateCfgTrust(evidence, job.keys, *job.verifier, accepted, trust::TodayUtcDays());
  const std::wstring description = trust::DescribeTrust(decision, evidence, accepted);
  if (decision.verdict != trust::TrustVerdict::kAccepted) {
    CPublicFunction::WriteLog(kLogRefused + description);
    job.events->Add(TrustRefusalEvent(decision.verdict), true);
    return false;
  }
  CPublicFunction::WriteLog(kLogAccepted + description);
  if (decision.serial > accepted && job.acceptSerial && !job.acceptSerial(decision.serial)) {
    CPublicFunction::WriteLog(kLogSerialNotKept + std::to_wstring(decision.serial));
  }
  return true;
}

}  // namespace

PrepareOutcome RunPrepareJob(const PrepareJob& job) {
  if (job.roots) job.roots->Load();
  for (;;) {
    if (!KeepWorking(job)) return PrepareOutcome::kStopped;
    *job.serverBase = ServerBase(job.baseUrl, job.channel);
    Fetched fetched = FetchVersionInfo(job);
    if (fetched.ok) {
      UpdateCfg cfg = ReadUpdateCfg(ProfileFromBytes(fetched.cfg));
      if (!job.keys.Empty() && !TrustedByBuild(job, fetched, cfg)) {
        // Nothing of a file that is not the publisher's is used or kept.
        if (!KeepWorking(job)) return PrepareOutcome::kStopped;
        job.host.ask(kTextServerConfig, 0);
        job.host.close();
        return PrepareOutcome::kRefused;
      }
      // The client reads it there; the installer never does. A copy that
      // cannot be written is no reason to stop.
      sys::WriteUserFile(TempUpdateCfgPath(job.tempDir), fetched.cfg);
      // Everything the window reads is written before it hears of it.
      job.received->cfg = std::move(cfg);
      job.received->bytes = std::move(fetched.cfg);
      job.carousel->AppendDefaultImages();
      if (job.carousel->Count() > 0) sys::StoreShared(job.shared->carouselEnabled, 1);
      job.done();
      return PrepareOutcome::kFetched;
    }
    CPublicFunction::WriteLog(fetched.message);
    // Stopped by the close, not failed: the report then says 9100 alone.
    if (!KeepWorking(job)) return PrepareOutcome::kStopped;
    job.events->Add(fetched.code, true);
    if (job.host.ask(kTextVersionFetchRetry, 1) != 0) {
      // A box closed by the shutdown is no answer of the user's.
      if (!KeepWorking(job)) return PrepareOutcome::kStopped;
      job.host.close();
      return PrepareOutcome::kDeclined;
    }
  }
}

}  // namespace app
