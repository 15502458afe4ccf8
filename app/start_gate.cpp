/*
 * Remembers where the licence page returns and whether the version information has arrived, so
 * that installing starts only from the ready page.
 */
#include "app/start_gate.h"

namespace app {

std::int32_t StartGate::OpenLicensePage(std::int32_t state) {
  if (state != kStateLicensePage) licenseReturn_ = state;
  return kStateLicensePage;
}

std::int32_t StartGate::CloseLicensePage(std::int32_t state) const {
  return state == kStateLicensePage ? licenseReturn_ : state;
}

std::int32_t StartGate::VersionApplied(std::int32_t state) {
  versionApplied_ = true;
  // Otherwise a page opened in kStateStarting would close back into it, and InstallMayStart would
  // stay false.
  if (state == kStateLicensePage && licenseReturn_ == kStateStarting) licenseReturn_ = kStateReady;
  return state == kStateStarting ? kStateReady : state;
}

bool StartGate::InstallMayStart(std::int32_t state) const { return versionApplied_ && state == kStateReady; }

}  // namespace app
