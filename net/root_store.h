// The Windows ROOT store's certificates that may anchor a server's chain, as
// CURLSSLOPT_NATIVE_CA takes them (valid now, allowed to sign certificates,
// meant for server authentication), in one OpenSSL store. libcurl would
// import them anew for every connection: under Wine about a tenth of a
// second each, during which no transfer of the thread moves. The window
// loads one on the preparation thread, before its first request, and every
// libcurl request of the run verifies against it; a request given none
// loads its own.
#pragma once

struct x509_store_st;  // OpenSSL's X509_STORE

namespace net {

class RootStore {
 public:
  RootStore() = default;
  ~RootStore();
  RootStore(const RootStore&) = delete;
  RootStore& operator=(const RootStore&) = delete;

  // Imports the store's anchors; once. Without them (no store, no memory)
  // nothing verifies: the handshakes fail, as with no anchors.
  void Load();
  bool loaded() const { return loaded_; }
  // The OpenSSL store, for each connection's own reference; null before Load
  // or when it failed.
  x509_store_st* get() const { return store_; }

 private:
  x509_store_st* store_ = nullptr;
  bool loaded_ = false;
};

}  // namespace net
