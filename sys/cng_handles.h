// Owners of the system's CNG handles (bcrypt): an algorithm provider, a hash
// and a key, each released by the call that belongs to it.
#pragma once

#include <windows.h>
#include <bcrypt.h>

#include <memory>
#include <type_traits>

namespace sys {

struct CngAlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE algorithm) const { ::BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct CngHashCloser {
  void operator()(BCRYPT_HASH_HANDLE hash) const { ::BCryptDestroyHash(hash); }
};
struct CngKeyCloser {
  void operator()(BCRYPT_KEY_HANDLE key) const { ::BCryptDestroyKey(key); }
};
using UniqueCngAlgorithm = std::unique_ptr<std::remove_pointer_t<BCRYPT_ALG_HANDLE>, CngAlgorithmCloser>;
using UniqueCngHash = std::unique_ptr<std::remove_pointer_t<BCRYPT_HASH_HANDLE>, CngHashCloser>;
using UniqueCngKey = std::unique_ptr<std::remove_pointer_t<BCRYPT_KEY_HANDLE>, CngKeyCloser>;

// The provider of algorithm (BCRYPT_SHA256_ALGORITHM, ...); empty when it cannot be opened.
inline UniqueCngAlgorithm OpenCngAlgorithm(LPCWSTR algorithm) {
  BCRYPT_ALG_HANDLE handle = nullptr;
  if (::BCryptOpenAlgorithmProvider(&handle, algorithm, nullptr, 0) < 0) return UniqueCngAlgorithm();
  return UniqueCngAlgorithm(handle);
}

}  // namespace sys
