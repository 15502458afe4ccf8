#include "net/sha256_file.h"

#include <vector>

#include "sys/cng_handles.h"

namespace net {
namespace {

constexpr DWORD kReadBytes = 1 << 20;

bool Succeeded(NTSTATUS status) {
  if (status >= 0) return true;
  ::SetLastError(ERROR_INVALID_DATA);
  return false;
}

}  // namespace

bool Sha256OfFile(HANDLE file, Sha256& digest) {
  const sys::UniqueCngAlgorithm algorithm = sys::OpenCngAlgorithm(BCRYPT_SHA256_ALGORITHM);
  if (!algorithm) {
    ::SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!Succeeded(::BCryptCreateHash(algorithm.get(), &hash, nullptr, 0, nullptr, 0, 0))) return false;
  const sys::UniqueCngHash ownedHash(hash);

  LARGE_INTEGER start = {};
  if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
  std::vector<UCHAR> buffer(kReadBytes);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file, buffer.data(), kReadBytes, &read, nullptr)) return false;
    if (read == 0) break;
    if (!Succeeded(::BCryptHashData(hash, buffer.data(), read, 0))) return false;
  }
  return Succeeded(::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
}

}  // namespace net
