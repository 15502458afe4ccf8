// The package of a client folder, written as NAME.part beside where it will
// be published (host_files.h PublishPart puts it in place).
#pragma once

#include <cstdint>
#include <string>

#include "app/package_digest.h"
#include "tools/publish/client_tree.h"
#include "zip/zip_writer.h"

namespace publish {

struct PackageFacts {
  std::uint64_t bytes = 0;
  app::PackageDigest sha256 = {};
};

// False, error set and nothing left behind, when an entry cannot be written
// (the file changed, the archive reaches limit).
bool WritePackagePart(const ClientTree& tree, const std::string& path, PackageFacts& facts, std::string& error,
                      std::uint64_t limit = zip::kZip32Limit);

}  // namespace publish
