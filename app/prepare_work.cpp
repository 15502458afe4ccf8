#include "app/prepare_work.h"

#include "app/install_locations.h"
#include "app/installer_texts.h"
#include "app/profile_file.h"
#include "net/download_file.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/shared_value.h"

namespace app {
namespace {

bool KeepWorking(const PrepareJob& job) { return sys::LoadShared(job.shared->keepWorking) != 0; }

}  // namespace

PrepareOutcome RunPrepareJob(const PrepareJob& job) {
  for (;;) {
    if (!KeepWorking(job)) return PrepareOutcome::kStopped;
    *job.serverBase = ServerBase(job.baseUrl, job.channel);
    std::string code;
    std::wstring message;
    const std::wstring tempCopy = TempUpdateCfgPath(job.tempDir);
    std::string bytes;
    if (DownloadToMemory(code, message, UpdateCfgUrl(*job.serverBase), tempCopy, &job.shared->keepWorking,
                         kUpdateCfgMaxBytes, bytes) != 0) {
      // The client reads it there; the installer never does. A copy that
      // cannot be written is no reason to stop.
      sys::WriteUserFile(tempCopy, bytes);
      // Everything the window reads is written before it hears of it.
      job.received->cfg = ReadUpdateCfg(ProfileFromBytes(bytes));
      job.received->bytes = std::move(bytes);
      job.carousel->AppendDefaultImages();
      if (job.carousel->Count() > 0) sys::StoreShared(job.shared->carouselEnabled, 1);
      job.done();
      return PrepareOutcome::kFetched;
    }
    CPublicFunction::WriteLog(message);
    // Stopped by the close, not failed: the report then says 9100 alone.
    if (!KeepWorking(job)) return PrepareOutcome::kStopped;
    job.events->Add(code, true);
    if (job.host.ask(kTextVersionFetchRetry, 1) != 0) {
      // A box closed by the shutdown is no answer of the user's.
      if (!KeepWorking(job)) return PrepareOutcome::kStopped;
      job.host.close();
      return PrepareOutcome::kDeclined;
    }
  }
}

}  // namespace app
