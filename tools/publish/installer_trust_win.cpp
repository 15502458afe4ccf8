// installer_trust.h on Windows: the installer's own verifier and clock.
#include "tools/publish/installer_trust.h"
#include "trust/cng_verifier.h"

namespace publish {

const trust::SignatureVerifier& InstallerVerifier() {
  static const trust::CngVerifier verifier;
  return verifier;
}

std::int64_t TodayUtcDays() { return trust::TodayUtcDays(); }

}  // namespace publish
