// install-root-cert CERT.pem: adds a test CA to the ROOT stores of the local
// machine and of the current user, inside the Wine prefix it runs in. WinHTTP
// and libcurl read the first, the URL moniker the second.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sys/handles.h"
#include "tests/support/win_temp_dir.h"

namespace {

struct CertStoreTraits {
  using Type = HCERTSTORE;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::CertCloseStore(h, 0); }
};
using UniqueCertStore = sys::UniqueResource<CertStoreTraits>;

bool PemToDer(const std::string& pem, std::vector<BYTE>& der) {
  DWORD size = 0;
  if (!::CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
    return false;
  }
  der.resize(size);
  return ::CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr);
}

bool AddToRoot(DWORD location, const std::vector<BYTE>& der) {
  UniqueCertStore store(::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, location, L"ROOT"));
  if (!store) return false;
  return ::CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()),
                                            CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: install-root-cert CERT.pem\n");
    return 2;
  }
  std::string pem;
  std::vector<BYTE> der;
  if (!testing_support::ReadWholeFile(argv[1], pem) || !PemToDer(pem, der)) {
    std::fprintf(stderr, "install-root-cert: cannot read a PEM certificate from %ls\n", argv[1]);
    return 1;
  }
  for (const DWORD location : {CERT_SYSTEM_STORE_LOCAL_MACHINE, CERT_SYSTEM_STORE_CURRENT_USER}) {
    if (!AddToRoot(location, der)) {
      std::fprintf(stderr, "install-root-cert: adding to a ROOT store failed, error %lu\n", ::GetLastError());
      return 1;
    }
  }
  return 0;
}
