// SHA-256 of a file, by OpenSSL: the digest update.cfg gives a package.
#pragma once

#include <string>

#include "app/package_digest.h"

namespace publish {

bool Sha256OfFile(const std::string& path, app::PackageDigest& digest, std::string& error);

// Lower-case hex, as zip_sha256 is written.
std::string HexDigest(const app::PackageDigest& digest);

}  // namespace publish
