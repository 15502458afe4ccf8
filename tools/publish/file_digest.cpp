/*
 * Computes a file's SHA-256 and writes digests as hex. The file is read in pieces of 256 KiB and
 * fed to one OpenSSL context, so memory use does not grow with the file.
 */
#include "tools/publish/file_digest.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "tools/publish/host_files.h"

namespace publish {
namespace {

struct MdContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

bool Sha256OfFile(const std::string& path, app::PackageDigest& digest, std::string& error) {
  InputFile file;
  if (!file.Open(path, error)) return false;
  const std::unique_ptr<EVP_MD_CTX, MdContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    error = "OpenSSL has no SHA-256";
    return false;
  }
  std::vector<unsigned char> buffer(256 * 1024);
  for (;;) {
    std::size_t got = 0;
    if (!file.Read(buffer.data(), buffer.size(), got)) {
      error = path + ": read error";
      return false;
    }
    // Zero bytes read marks the end. An empty file gets here at once and yields the digest of no
    // bytes.
    if (got == 0) break;
    EVP_DigestUpdate(context.get(), buffer.data(), got);
  }
  unsigned int size = 0;
  return EVP_DigestFinal_ex(context.get(), digest.data(), &size) == 1 && size == digest.size();
}

std::string HexDigest(const app::PackageDigest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    // High half first: 0xA5 gives "a5".
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 15]);
  }
  return text;
}

}  // namespace publish
