// Owners of a libcurl easy and multi handle, a libcurl header list, an
// OpenSSL certificate store and a C runtime file.
#pragma once

#include <curl/curl.h>
#include <openssl/x509.h>

#include <cstdio>

#include "sys/handles.h"

namespace net {

struct CurlTraits {
  using Type = CURL*;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  // Also closes the connections the handle still keeps, so whatever their TLS layer uses must live
  // until then.
  static void Close(Type h) { ::curl_easy_cleanup(h); }
};
using UniqueCurl = sys::UniqueResource<CurlTraits>;

struct CurlMultiTraits {
  using Type = CURLM*;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::curl_multi_cleanup(h); }
};
using UniqueCurlMulti = sys::UniqueResource<CurlMultiTraits>;

struct StdioFileTraits {
  using Type = std::FILE*;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  // Writes out buffered bytes but drops the result, so code that must notice a full disk flushes
  // first, as DownloadFileByCurl does.
  static void Close(Type h) { std::fclose(h); }
};
using UniqueStdioFile = sys::UniqueResource<StdioFileTraits>;

struct CurlListTraits {
  using Type = curl_slist*;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  // Frees every node; libcurl does not copy a header list, so it must outlast the transfer.
  static void Close(Type h) { ::curl_slist_free_all(h); }
};
using UniqueCurlList = sys::UniqueResource<CurlListTraits>;

struct X509StoreTraits {
  using Type = X509_STORE*;
  static Type None() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::X509_STORE_free(h); }
};
using UniqueX509Store = sys::UniqueResource<X509StoreTraits>;

}  // namespace net
