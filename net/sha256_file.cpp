/*
 * Hashes a file in pieces of 1 MiB through the Windows CNG calls. The provider and the hash each
 * have an owner, so every early return releases them, the hash before the provider it came from.
 */
#include "net/sha256_file.h"

#include <bcrypt.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace net {
namespace {

struct AlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE algorithm) const { ::BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct HashCloser {
  void operator()(BCRYPT_HASH_HANDLE hash) const { ::BCryptDestroyHash(hash); }
};
using UniqueAlgorithm = std::unique_ptr<std::remove_pointer_t<BCRYPT_ALG_HANDLE>, AlgorithmCloser>;
using UniqueHash = std::unique_ptr<std::remove_pointer_t<BCRYPT_HASH_HANDLE>, HashCloser>;

constexpr DWORD kReadBytes = 1 << 20;

// CNG reports failure by its return value, so a fixed last error is set here for callers that look
// there.
bool Succeeded(NTSTATUS status) {
  if (status >= 0) return true;
  ::SetLastError(ERROR_INVALID_DATA);
  return false;
}

}  // namespace

bool Sha256OfFile(HANDLE file, Sha256& digest) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!Succeeded(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return false;
  const UniqueAlgorithm ownedAlgorithm(algorithm);
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!Succeeded(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) return false;
  const UniqueHash ownedHash(hash);

  LARGE_INTEGER start = {};
  // The handle may stand anywhere, for example at the end after writing; without the move only the
  // rest would be hashed.
  if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
  std::vector<UCHAR> buffer(kReadBytes);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file, buffer.data(), kReadBytes, &read, nullptr)) return false;
    // A read that succeeds with zero bytes marks the end of the file.
    if (read == 0) break;
    if (!Succeeded(::BCryptHashData(hash, buffer.data(), read, 0))) return false;
  }
  return Succeeded(::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
}

}  // namespace net
