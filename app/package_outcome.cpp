#include "app/package_outcome.h"

#include "app/install_state.h"
#include "app/package_job.h"

namespace app {

PackageOutcome DecidePackageOutcome(bool packageOk, std::int32_t threadResult, std::int32_t installState,
                                    bool keepWorking) {
  if (packageOk) return PackageOutcome::kFinish;
  // A failed extraction, a missing package name or malformed zip_sha256 and
  // a stop asked for by the user have already told the user and closed the
  // window.
  if (threadResult == kPackageJobNoPackage || installState == kStateExtracting || !keepWorking) {
    return PackageOutcome::kNothing;
  }
  return PackageOutcome::kDownloadFailed;
}

}  // namespace app
