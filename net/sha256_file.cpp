#include "net/sha256_file.h"

#include <algorithm>
#include <vector>

namespace net {
namespace {

constexpr DWORD kReadBytes = 1 << 20;

// CNG reports failure by its return value, so a fixed last error is set here for callers that look
// there.
bool Succeeded(NTSTATUS status) {
  if (status >= 0) return true;
  ::SetLastError(ERROR_INVALID_DATA);
  return false;
}

}  // namespace

Sha256Hasher::Sha256Hasher() : algorithm_(sys::OpenCngAlgorithm(BCRYPT_SHA256_ALGORITHM)) {
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (algorithm_ && Succeeded(::BCryptCreateHash(algorithm_.get(), &hash, nullptr, 0, nullptr, 0, 0))) {
    hash_.reset(hash);
  }
}

bool Sha256Hasher::Add(const void* data, std::size_t size) {
  if (!hash_) {
    ::SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  const auto* bytes = static_cast<const UCHAR*>(data);
  while (size > 0) {
    const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
    if (!Succeeded(::BCryptHashData(hash_.get(), const_cast<UCHAR*>(bytes), chunk, 0))) {
      hash_.reset();
      return false;
    }
    bytes += chunk;
    size -= chunk;
  }
  return true;
}

bool Sha256Hasher::Finish(Sha256& digest) {
  if (!hash_) {
    ::SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  const bool finished = Succeeded(::BCryptFinishHash(hash_.get(), digest.data(), static_cast<ULONG>(digest.size()), 0));
  hash_.reset();
  return finished;
}

bool Sha256OfFile(HANDLE file, Sha256& digest) {
  Sha256Hasher hasher;
  LARGE_INTEGER start = {};
  if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
  std::vector<UCHAR> buffer(kReadBytes);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file, buffer.data(), kReadBytes, &read, nullptr)) return false;
    if (read == 0) break;
    if (!hasher.Add(buffer.data(), read)) return false;
  }
  return hasher.Finish(digest);
}

}  // namespace net
