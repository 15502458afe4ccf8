// installer_trust.h on the host.
#include <ctime>

#include "tools/publish/installer_trust.h"
#include "trust/openssl_crypto.h"

namespace publish {

const trust::SignatureVerifier& InstallerVerifier() {
  static const trust::OpensslVerifier verifier;
  return verifier;
}

// Division drops the started day: 172799 seconds is still day 1, and 172800 is day 2.
std::int64_t TodayUtcDays() { return static_cast<std::int64_t>(std::time(nullptr)) / 86400; }

}  // namespace publish
