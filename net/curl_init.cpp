#include "net/curl_init.h"

// curl.h brings winsock2.h, which must come before windows.h.
#include <curl/curl.h>

#include <windows.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace net {
namespace {

// The proxy variables stay: each transfer names its proxy itself.
constexpr const char* kTlsEnvironmentNames[] = {
    "SSLKEYLOGFILE", "SSL_CERT_FILE",        "SSL_CERT_DIR",    "CURL_CA_BUNDLE",
    "OPENSSL_CONF",  "OPENSSL_CONF_INCLUDE", "OPENSSL_ENGINES", "OPENSSL_MODULES",
};

// libcurl reads the system's copy of the environment, OpenSSL the C
// runtime's: both lose the value.
void RemoveEnvironmentValue(const char* name) {
  ::_putenv((std::string(name) + "=").c_str());
  ::SetEnvironmentVariableA(name, nullptr);
}

}  // namespace

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const char* name : kTlsEnvironmentNames) RemoveEnvironmentValue(name);
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

}  // namespace net
