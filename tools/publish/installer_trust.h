// What verify takes from the system it runs on, as the installer would: the
// signature verifier (the installer's CNG one on Windows; OpenSSL's on the
// host, which has no CNG) and today's date in UTC.
#pragma once

#include <cstdint>

#include "trust/signature_verifier.h"

namespace publish {

const trust::SignatureVerifier& InstallerVerifier();
// Days since 1970-01-01.
std::int64_t TodayUtcDays();

}  // namespace publish
