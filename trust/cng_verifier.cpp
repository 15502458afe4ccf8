/*
 * Checks a P-256 signature over the SHA-256 digest of a message with CNG, and reads the current
 * UTC day from the system clock. Verify hashes first, then imports the raw public point and passes
 * r || s on unchanged. A failed step returns false, the same answer as a signature that does not
 * match.
 */
#include "trust/cng_verifier.h"

#include <array>
#include <cstring>

#include "sys/cng_handles.h"

namespace trust {
namespace {

constexpr std::size_t kCoordinateBytes = 32;

bool Sha256(std::string_view message, std::array<UCHAR, 32>& digest) {
  const sys::UniqueCngAlgorithm algorithm = sys::OpenCngAlgorithm(BCRYPT_SHA256_ALGORITHM);
  if (!algorithm) return false;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // A null object buffer of size 0 lets CNG allocate the hash object itself; an NTSTATUS below
  // zero means failure.
  if (::BCryptCreateHash(algorithm.get(), &hash, nullptr, 0, nullptr, 0, 0) < 0) return false;
  // Declared after the algorithm, so it is destroyed first: the hash goes before the provider it
  // came from.
  const sys::UniqueCngHash ownedHash(hash);
  // update.cfg is limited to 1 MiB, far below a ULONG.
  if (::BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(message.data())),
                       static_cast<ULONG>(message.size()), 0) < 0) {
    return false;
  }
  return ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) >= 0;
}

}  // namespace

bool CngVerifier::Verify(const UpdateKey& key, std::string_view message, const EcdsaSignature& rs) const {
  std::array<UCHAR, 32> digest = {};
  if (!Sha256(message, digest)) return false;
  const sys::UniqueCngAlgorithm algorithm = sys::OpenCngAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM);
  if (!algorithm) return false;
  // CNG wants the header followed directly by X and Y, 32 bytes each. Two ULONGs and a byte array
  // leave no gap, so the blob is 8 + 64 = 72 bytes.
  struct {
    BCRYPT_ECCKEY_BLOB header;
    UCHAR point[2 * kCoordinateBytes];
  } blob = {};
  blob.header.dwMagic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
  blob.header.cbKey = kCoordinateBytes;
  std::memcpy(blob.point, key.point.data(), sizeof(blob.point));
  BCRYPT_KEY_HANDLE handle = nullptr;
  if (::BCryptImportKeyPair(algorithm.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &handle,
                            reinterpret_cast<PUCHAR>(&blob), sizeof(blob), 0) < 0) {
    return false;
  }
  const sys::UniqueCngKey ownedKey(handle);
  std::array<UCHAR, 64> signature = {};
  // CNG's parameter is a non-const pointer, hence the copy of the const rs.
  std::memcpy(signature.data(), rs.data(), signature.size());
  return ::BCryptVerifySignature(handle, nullptr, digest.data(), static_cast<ULONG>(digest.size()),
                                 signature.data(), static_cast<ULONG>(signature.size()), 0) >= 0;
}

std::int64_t TodayUtcDays() {
  FILETIME now = {};
  ::GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // 100-ns ticks since 1601-01-01; 1970-01-01 is 134774 days later.
  constexpr std::uint64_t kTicksPerDay = 864000000000ull;
  // The division drops the time of day, so the result changes at midnight UTC. The cast comes
  // before the subtraction so that a clock set before 1970 gives a negative number.
  return static_cast<std::int64_t>(ticks / kTicksPerDay) - 134774;
}

}  // namespace trust
