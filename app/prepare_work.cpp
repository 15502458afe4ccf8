#include "app/prepare_work.h"

#include "app/install_locations.h"
#include "app/install_state.h"
#include "app/installer_texts.h"
#include "net/download_file.h"
#include "sys/public_function.h"

namespace app {

PrepareOutcome RunPrepareJob(const PrepareJob& job) {
  for (;;) {
    if (*job.keepWorking == 0) return PrepareOutcome::kStopped;
    *job.serverBase = ServerBase(job.baseUrl, job.channel);
    std::string code;
    std::wstring message;
    // DownloadFile creates the missing "qvapp" folder.
    if (DownloadFile(code, message, UpdateCfgUrl(*job.serverBase), TempUpdateCfgPath(job.tempDir), job.keepWorking,
                     nullptr) != 0) {
      // Everything the window reads is written before it hears of it: the
      // install button must not find state 0, nor be overtaken by state 1.
      *job.installState = kStateReady;
      job.carousel->AppendDefaultImages();
      if (job.carousel->Count() > 0) *job.carouselEnabled = 1;
      job.done();
      return PrepareOutcome::kFetched;
    }
    job.events->Add(code, true);
    CPublicFunction::WriteLog(message);
    if (*job.keepWorking == 0) return PrepareOutcome::kStopped;
    if (job.host.ask(kTextVersionFetchRetry, 1) != 0) {
      // A box closed by the shutdown is no answer of the user's.
      if (*job.keepWorking == 0) return PrepareOutcome::kStopped;
      job.host.close();
      return PrepareOutcome::kDeclined;
    }
  }
}

}  // namespace app
