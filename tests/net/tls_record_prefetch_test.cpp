// TlsRecordPrefetch between a real OpenSSL client and server, joined by a BIO
// pair that stands in for the socket: the pair's unread bytes are what the
// socket still holds.
#include "net/tls_record_prefetch.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using UniqueSsl = std::unique_ptr<SSL, Deleter<SSL, SSL_free>>;
using UniqueCtx = std::unique_ptr<SSL_CTX, Deleter<SSL_CTX, SSL_CTX_free>>;
using UniqueKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using UniqueCert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

constexpr std::size_t kRecord = 16384;  // plaintext of a full record

std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return text;
}

// A connected client and server; the client's side of the pair is its socket.
class TlsPair {
 public:
  TlsPair() {
    UniqueKey key(EVP_EC_gen("P-256"));
    UniqueCert cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key.get());
    X509_sign(cert.get(), key.get(), EVP_sha256());

    serverCtx_.reset(SSL_CTX_new(TLS_server_method()));
    SSL_CTX_use_certificate(serverCtx_.get(), cert.get());
    SSL_CTX_use_PrivateKey(serverCtx_.get(), key.get());
    clientCtx_.reset(SSL_CTX_new(TLS_client_method()));
    server_.reset(SSL_new(serverCtx_.get()));
    client_.reset(SSL_new(clientCtx_.get()));

    BIO* clientEnd = nullptr;
    BIO* serverEnd = nullptr;
    BIO_new_bio_pair(&clientEnd, 4 << 20, &serverEnd, 4 << 20);
    SSL_set_bio(client_.get(), clientEnd, clientEnd);  // one BIO for both directions, as libcurl does
    SSL_set_bio(server_.get(), serverEnd, serverEnd);
    socket_ = clientEnd;
    SSL_set_connect_state(client_.get());
    SSL_set_accept_state(server_.get());
    for (int i = 0; i < 20 && !(SSL_is_init_finished(client_.get()) && SSL_is_init_finished(server_.get())); ++i) {
      SSL_do_handshake(client_.get());
      SSL_do_handshake(server_.get());
    }
  }

  SSL* client() const { return client_.get(); }
  bool Connected() const { return SSL_is_init_finished(client_.get()) && SSL_is_init_finished(server_.get()); }

  // The server sends text in records of at most recordBytes.
  void Send(const std::string& text, std::size_t recordBytes = kRecord) {
    for (std::size_t at = 0; at < text.size(); at += recordBytes) {
      const std::size_t n = std::min(recordBytes, text.size() - at);
      ASSERT_EQ(SSL_write(server_.get(), text.data() + at, static_cast<int>(n)), static_cast<int>(n));
    }
  }

  // Bytes still waiting on the client's "socket".
  std::size_t OnSocket() const { return BIO_ctrl_pending(socket_); }

  // One SSL_read as libcurl does it: up to 1 MiB; "" when nothing is ready.
  std::string ReadOnce() {
    std::string buffer(1 << 20, '\0');
    const int n = SSL_read(client_.get(), buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return buffer;
  }

 private:
  UniqueCtx serverCtx_;
  UniqueCtx clientCtx_;
  UniqueSsl server_;
  UniqueSsl client_;  // freed before the prefetch objects of the tests
  BIO* socket_ = nullptr;
};

TEST(TlsRecordPrefetchTest, OneSocketReadServesManyRecordsInOrder) {
  net::TlsRecordPrefetch prefetch(512 * 1024);
  TlsPair pair;
  ASSERT_TRUE(pair.Connected());
  ASSERT_TRUE(prefetch.Attach(pair.client()));
  EXPECT_TRUE(prefetch.Attach(pair.client())) << "a second attach is a no-op";

  // Odd record sizes too, so that records straddle the ends of socket reads.
  const std::string text = Pattern(2 * 1024 * 1024 + 123);
  pair.Send(text.substr(0, 1000000), 7001);
  pair.Send(text.substr(1000000));

  std::string received = pair.ReadOnce();
  EXPECT_GT(prefetch.Buffered(pair.client()), 400u * 1024) << "the first read fills the buffer";
  while (received.size() < text.size()) {
    const std::string piece = pair.ReadOnce();
    ASSERT_FALSE(piece.empty()) << "stuck after " << received.size() << " bytes";
    received += piece;
  }
  EXPECT_TRUE(received == text);
  EXPECT_EQ(pair.OnSocket(), 0u);
  EXPECT_EQ(prefetch.Buffered(pair.client()), 0u);
}

// The danger the caller guards against: the reply's last records are in the
// buffer and the socket is empty. They must be reachable without the socket.
TEST(TlsRecordPrefetchTest, BufferedRecordsAreDecryptedWithoutTheSocket) {
  net::TlsRecordPrefetch prefetch(512 * 1024);
  TlsPair pair;
  ASSERT_TRUE(pair.Connected());
  ASSERT_TRUE(prefetch.Attach(pair.client()));
  const std::string text = Pattern(10 * kRecord);
  pair.Send(text);

  std::string received = pair.ReadOnce();
  ASSERT_EQ(pair.OnSocket(), 0u) << "everything was taken in one read";
  while (received.size() < text.size()) {
    ASSERT_TRUE(prefetch.DecryptBuffered(pair.client())) << "after " << received.size() << " bytes";
    EXPECT_EQ(static_cast<std::size_t>(SSL_pending(pair.client())), kRecord);
    received += pair.ReadOnce();
  }
  EXPECT_TRUE(received == text);
  EXPECT_FALSE(prefetch.DecryptBuffered(pair.client())) << "nothing left";
}

TEST(TlsRecordPrefetchTest, APartRecordWaitsForTheSocket) {
  // 20000 bytes: one whole record and the start of the next.
  net::TlsRecordPrefetch prefetch(20000);
  TlsPair pair;
  ASSERT_TRUE(pair.Connected());
  ASSERT_TRUE(prefetch.Attach(pair.client()));
  const std::string text = Pattern(2 * kRecord);
  pair.Send(text);

  std::string received = pair.ReadOnce();
  ASSERT_EQ(received.size(), kRecord);
  const std::size_t onSocket = pair.OnSocket();
  ASSERT_GT(onSocket, 0u);
  ASSERT_GT(prefetch.Buffered(pair.client()), 0u);
  EXPECT_FALSE(prefetch.DecryptBuffered(pair.client()));
  EXPECT_EQ(pair.OnSocket(), onSocket) << "DecryptBuffered read the socket";

  received += pair.ReadOnce();
  EXPECT_TRUE(received == text);
}

TEST(TlsRecordPrefetchTest, NothingHappensWithoutAnEstablishedConnection) {
  net::TlsRecordPrefetch prefetch(512 * 1024);
  UniqueCtx ctx(SSL_CTX_new(TLS_client_method()));
  UniqueSsl fresh(SSL_new(ctx.get()));
  BIO* socket = BIO_new(BIO_s_mem());
  SSL_set_bio(fresh.get(), socket, socket);
  EXPECT_FALSE(prefetch.Attach(fresh.get())) << "before the handshake";
  EXPECT_FALSE(prefetch.Attach(nullptr));
  EXPECT_FALSE(prefetch.DecryptBuffered(fresh.get()));
  EXPECT_EQ(prefetch.Buffered(fresh.get()), 0u);
  EXPECT_EQ(SSL_get_rbio(fresh.get()), socket);

  TlsPair pair;
  ASSERT_TRUE(pair.Connected());
  EXPECT_FALSE(prefetch.DecryptBuffered(pair.client())) << "not attached";
}

}  // namespace
