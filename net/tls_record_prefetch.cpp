/*
 * Puts a buffering filter BIO between OpenSSL and the socket BIO. FilterRead fills the buffer with
 * one large socket read when it is empty and serves OpenSSL from it afterwards. Attach installs
 * the filter once the handshake is done; DecryptBuffered then opens a buffered record while
 * socketAllowed is off, which keeps both filter directions away from the socket.
 */
#include "net/tls_record_prefetch.h"

#include <openssl/bio.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace net {

// The filter's state; owned by its BIO, freed with it.
struct TlsRecordPrefetch::Stream {
  explicit Stream(std::size_t capacity) : bytes(capacity) {}

  std::size_t Available() const { return end - begin; }

  // A TLS record: type, version, 16-bit length, then that many bytes.
  bool HoldsWholeRecord() const {
    constexpr std::size_t kHeaderBytes = 5;
    if (Available() < kHeaderBytes) return false;
    // The length is big-endian: 0x40 0x11 gives 16401, so 16406 bytes with the header must be
    // there.
    const std::size_t length = (std::size_t{bytes[begin + 3]} << 8) | bytes[begin + 4];
    return Available() >= kHeaderBytes + length;
  }

  std::vector<unsigned char> bytes;
  std::size_t begin = 0;
  std::size_t end = 0;
  // Off only during the peek in DecryptBuffered.
  bool socketAllowed = true;
};

namespace {

using Stream = TlsRecordPrefetch::Stream;

Stream* StreamData(BIO* bio) { return static_cast<Stream*>(BIO_get_data(bio)); }

int FilterRead(BIO* bio, char* out, int size) {
  Stream* stream = StreamData(bio);
  BIO* next = BIO_next(bio);
  BIO_clear_retry_flags(bio);
  if (!stream || !next || !out || size <= 0) return 0;
  if (stream->Available() == 0) {
    if (!stream->socketAllowed) {
      // The retry flag makes OpenSSL see "nothing yet"; without it the -1 would count as a failed
      // connection.
      BIO_set_retry_read(bio);
      return -1;
    }
    const int room = static_cast<int>(std::min<std::size_t>(stream->bytes.size(), INT_MAX));
    const int got = BIO_read(next, stream->bytes.data(), room);
    if (got <= 0) {
      // Passes on whether the socket merely has nothing yet or has ended or failed. The buffer
      // stays empty, so the next call asks the socket again.
      BIO_copy_next_retry(bio);
      return got;
    }
    stream->begin = 0;
    stream->end = static_cast<std::size_t>(got);
  }
  // May give less than asked for; OpenSSL comes back for the rest, and that call refills the
  // buffer.
  const std::size_t count = std::min(stream->Available(), static_cast<std::size_t>(size));
  std::memcpy(out, stream->bytes.data() + stream->begin, count);
  stream->begin += count;
  return static_cast<int>(count);
}

int FilterWrite(BIO* bio, const char* data, int size) {
  Stream* stream = StreamData(bio);
  BIO* next = BIO_next(bio);
  BIO_clear_retry_flags(bio);
  if (!stream || !next) return 0;
  // OpenSSL may answer a record (a key update) while DecryptBuffered runs;
  // that answer waits for the library's next call.
  if (!stream->socketAllowed) {
    BIO_set_retry_write(bio);
    return -1;
  }
  const int written = BIO_write(next, data, size);
  BIO_copy_next_retry(bio);
  return written;
}

long FilterControl(BIO* bio, int command, long number, void* pointer) {
  Stream* stream = StreamData(bio);
  BIO* next = BIO_next(bio);
  if (!stream || !next) return 0;
  switch (command) {
    case BIO_CTRL_PENDING:
      // Bytes held here have already left the socket, so both places count.
      return static_cast<long>(stream->Available()) + BIO_ctrl(next, command, number, pointer);
    case BIO_CTRL_EOF:
      // The socket may have ended while records still wait here; the end shows only once they are
      // taken.
      return stream->Available() == 0 && BIO_ctrl(next, command, number, pointer) != 0;
    case BIO_CTRL_DUP:
      return 0;  // never duplicated
    default:
      return BIO_ctrl(next, command, number, pointer);
  }
}

int FilterCreate(BIO* bio) {
  // OpenSSL refuses to read or write a BIO that is not marked as initialised. The Stream follows
  // later, from Attach.
  BIO_set_init(bio, 1);
  return 1;
}

int FilterDestroy(BIO* bio) {
  delete StreamData(bio);
  BIO_set_data(bio, nullptr);
  return 1;
}

}  // namespace

void TlsRecordPrefetch::MethodDeleter::operator()(BIO_METHOD* method) const { BIO_meth_free(method); }

TlsRecordPrefetch::TlsRecordPrefetch(std::size_t capacity) : capacity_(capacity) {
  type_ = BIO_get_new_index();
  if (type_ == -1) return;
  // The index is unique to this object, which lets StreamOf recognise its own filter and never
  // cast another BIO's data.
  type_ |= BIO_TYPE_FILTER;
  method_.reset(BIO_meth_new(type_, "lanqi record prefetch"));
  if (!method_) return;
  if (!BIO_meth_set_read(method_.get(), FilterRead) || !BIO_meth_set_write(method_.get(), FilterWrite) ||
      !BIO_meth_set_ctrl(method_.get(), FilterControl) || !BIO_meth_set_create(method_.get(), FilterCreate) ||
      !BIO_meth_set_destroy(method_.get(), FilterDestroy)) {
    // Without a method Attach returns false and connections stay as they were.
    method_.reset();
  }
}

TlsRecordPrefetch::~TlsRecordPrefetch() = default;

Stream* TlsRecordPrefetch::StreamOf(SSL* ssl) const {
  BIO* bio = ssl ? SSL_get_rbio(ssl) : nullptr;
  if (!method_ || !bio || BIO_method_type(bio) != type_) return nullptr;
  return StreamData(bio);
}

bool TlsRecordPrefetch::Attach(SSL* ssl) {
  if (StreamOf(ssl)) return true;
  if (!method_ || !ssl || !SSL_is_init_finished(ssl)) return false;
  BIO* socket = SSL_get_rbio(ssl);
  // Only a connection whose reads and writes share one BIO, as the library
  // sets them up; the filter then takes both directions.
  if (!socket || socket != SSL_get_wbio(ssl)) return false;

  std::unique_ptr<Stream> stream;
  try {
    stream = std::make_unique<Stream>(capacity_);
  } catch (const std::bad_alloc&) {
    return false;
  }
  BIO* filter = BIO_new(method_.get());
  if (!filter) return false;
  // From here the filter owns the stream: freeing the filter deletes it through FilterDestroy.
  BIO_set_data(filter, stream.release());

  // References: the socket BIO goes from "held by rbio and wbio" to "held by
  // the filter chain"; the filter is held by rbio and wbio.
  if (!BIO_up_ref(socket)) {
    BIO_free(filter);
    return false;
  }
  if (!BIO_up_ref(filter)) {
    // Only gives back the reference taken above; the connection keeps its own two.
    BIO_free(socket);
    BIO_free(filter);
    return false;
  }
  BIO_push(filter, socket);
  // Each call takes over one filter reference and drops one of the old socket references: the
  // socket goes from 3 to 1, the one the chain holds.
  SSL_set0_rbio(ssl, filter);
  SSL_set0_wbio(ssl, filter);
  return true;
}

bool TlsRecordPrefetch::DecryptBuffered(SSL* ssl) const {
  Stream* stream = StreamOf(ssl);
  if (!stream) return false;
  if (SSL_pending(ssl) > 0) return true;
  if (!stream->HoldsWholeRecord()) return false;
  stream->socketAllowed = false;
  unsigned char peeked = 0;
  // Peeking decrypts the record but leaves its bytes for the library's own read. The result is not
  // needed: a record without application data, such as a session ticket, simply leaves SSL_pending
  // at 0.
  SSL_peek(ssl, &peeked, 1);
  // Must be set again, or later reads on an empty buffer and all writes would ask for a retry
  // forever.
  stream->socketAllowed = true;
  return SSL_pending(ssl) > 0;
}

std::size_t TlsRecordPrefetch::Buffered(SSL* ssl) const {
  const Stream* stream = StreamOf(ssl);
  return stream ? stream->Available() : 0;
}

}  // namespace net
