// When an installation may start. Until the version information has been
// applied nothing is known: not the folder, nor the package, nor its size.
// The licence page returns to the state it was opened from; only the arrival
// of the version information moves state 0 to 1.
#pragma once

#include <cstdint>

#include "app/install_state.h"

namespace app {

class StartGate {
 public:
  // The licence page opens: the state to set (6). Remembers the one it
  // replaces, unless the page is open already.
  std::int32_t OpenLicensePage(std::int32_t state);
  // OK on the licence page: the state it was opened from (1 when the version
  // information was applied meanwhile). Any other state stays.
  std::int32_t CloseLicensePage(std::int32_t state) const;
  // OnVersionInfo has run: the state to set. 0 becomes 1; on the licence page
  // the state it returns to does.
  std::int32_t VersionApplied(std::int32_t state);
  // The install button acts only with the version information applied, on
  // the ready first page.
  bool InstallMayStart(std::int32_t state) const;

 private:
  std::int32_t licenseReturn_ = kStateStarting;
  bool versionApplied_ = false;
};

}  // namespace app
