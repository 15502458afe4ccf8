// Fewer socket calls per TLS record for a download through libcurl.
//
// Without help, every 16 KiB record costs a readiness check of the socket and
// two reads (the record header, then the rest); under Wine each of them is a
// round trip to the server process. TlsRecordPrefetch sits between OpenSSL
// and the library's socket layer: one read fills a large buffer, and OpenSSL
// takes its records from there. DecryptBuffered then opens the next buffered
// record ahead of time, so that the library sees decrypted bytes waiting and
// reads on without asking the socket first.
//
// That the library cannot see this buffer is also the danger: when the last
// records of a reply sit in it and the socket stays quiet (a kept-alive
// connection), the library would wait on the socket forever. The caller must
// therefore make the library read whenever DecryptBuffered says bytes wait and
// the library is about to wait (see curl_download.cpp).
//
// No Windows API: built and tested on the host too.
#pragma once

#include <openssl/ssl.h>

#include <cstddef>
#include <memory>

namespace net {

class TlsRecordPrefetch {
 public:
  // capacity: bytes taken from the socket in one read at most.
  explicit TlsRecordPrefetch(std::size_t capacity);
  TlsRecordPrefetch(const TlsRecordPrefetch&) = delete;
  TlsRecordPrefetch& operator=(const TlsRecordPrefetch&) = delete;
  // Connections that use the filter must be freed before this object.
  ~TlsRecordPrefetch();

  // Puts the filter under an established connection once; later calls for the
  // same connection do nothing. False when it is not (and cannot be) in place,
  // in which case the connection reads as before.
  bool Attach(SSL* ssl);

  // When OpenSSL holds no decrypted bytes but the filter holds a whole record,
  // decrypts it without touching the socket. True when decrypted bytes are
  // waiting in OpenSSL afterwards. Never reads from or writes to the socket, so
  // it may be called where the library does not expect socket calls.
  bool DecryptBuffered(SSL* ssl) const;

  // Bytes the filter of ssl holds that OpenSSL has not taken yet (0 without it).
  std::size_t Buffered(SSL* ssl) const;

  struct Stream;  // the filter's state, owned by its BIO

 private:
  struct MethodDeleter {
    void operator()(BIO_METHOD* method) const;
  };
  Stream* StreamOf(SSL* ssl) const;

  std::size_t capacity_;
  int type_ = 0;
  std::unique_ptr<BIO_METHOD, MethodDeleter> method_;
};

}  // namespace net
