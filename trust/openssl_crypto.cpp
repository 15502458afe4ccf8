/*
 * Makes P-256 key pairs, loads keys from PEM, and signs and verifies messages through OpenSSL.
 * Keys cross the interface as a bare 64-byte point: PointOf cuts it out of the DER public key, and
 * KeyOfPoint puts the fixed prefix back to get an OpenSSL key again. LoadUpdateKey and SignMessage
 * both go through FillKey, so a key gets the same curve check and the same id whether it is loaded
 * or used to sign.
 */
#include "trust/openssl_crypto.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>

namespace trust {
namespace {

// The three deleters tie each OpenSSL object to its own free function, so the early returns below
// need no cleanup.
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using UniqueBio = std::unique_ptr<BIO, BioFree>;
using UniqueKey = std::unique_ptr<EVP_PKEY, KeyFree>;
using UniqueMdContext = std::unique_ptr<EVP_MD_CTX, MdContextFree>;

// Every P-256 SubjectPublicKeyInfo starts with these 27 bytes; the 64 bytes
// of the point follow.
constexpr unsigned char kSpkiPrefix[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48, 0xce, 0x3d,
                                         0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48, 0xce, 0x3d, 0x03, 0x01,
                                         0x07, 0x03, 0x42, 0x00, 0x04};

// BIO_get_mem_data only points into the BIO's own buffer, so the text is copied out before the BIO
// is freed.
std::string PemText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// The BIO reads the caller's bytes in place without copying them, so text must outlive it. The
// result can be null, which callers test before reading.
UniqueBio ReadBio(std::string_view text) {
  return UniqueBio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// The point of a P-256 key; false for any other key.
bool PointOf(EVP_PKEY* key, std::array<std::uint8_t, 64>& point) {
  unsigned char* der = nullptr;
  // With der null, i2d_PUBKEY allocates the buffer, which is why it is freed below. On failure the
  // size is not positive, the comparison stops before touching der, and OPENSSL_free accepts the
  // null.
  const int size = i2d_PUBKEY(key, &der);
  // The length must be 27 + 64 = 91 bytes and the prefix must match, which together rule out other
  // key types and curves.
  const bool ok = size == static_cast<int>(sizeof(kSpkiPrefix) + point.size()) &&
                  std::memcmp(der, kSpkiPrefix, sizeof(kSpkiPrefix)) == 0;
  if (ok) std::memcpy(point.data(), der + sizeof(kSpkiPrefix), point.size());
  OPENSSL_free(der);
  return ok;
}

UniqueKey KeyOfPoint(const std::array<std::uint8_t, 64>& point) {
  unsigned char der[sizeof(kSpkiPrefix) + 64];
  std::memcpy(der, kSpkiPrefix, sizeof(kSpkiPrefix));
  std::memcpy(der + sizeof(kSpkiPrefix), point.data(), point.size());
  // d2i_PUBKEY advances the pointer it is given, so it gets a separate one. A point that OpenSSL
  // rejects comes back as a null key, which Verify turns into false.
  const unsigned char* cursor = der;
  return UniqueKey(d2i_PUBKEY(nullptr, &cursor, sizeof(der)));
}

// Works on a local key, so out changes only when the curve check has passed.
bool FillKey(EVP_PKEY* key, UpdateKey& out, std::string& error) {
  UpdateKey parsed = {};
  if (!PointOf(key, parsed.point)) {
    error = "not an ECDSA P-256 key";
    return false;
  }
  const std::string id = KeyIdOfPoint(parsed.point);
  // Copies the terminating zero too, so the id field must have room for the digits plus one.
  std::memcpy(parsed.id, id.c_str(), id.size() + 1);
  out = parsed;
  return true;
}

}  // namespace

bool GenerateKeyPair(PemKeyPair& pair) {
  const UniqueKey key(EVP_EC_gen("P-256"));
  if (!key) return false;
  // Both halves are written to memory BIOs first; pair is assigned only after both writes succeed.
  // The null cipher is what leaves the private key unencrypted.
  const UniqueBio privateBio(BIO_new(BIO_s_mem()));
  const UniqueBio publicBio(BIO_new(BIO_s_mem()));
  if (!privateBio || !publicBio ||
      !PEM_write_bio_PrivateKey(privateBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ||
      !PEM_write_bio_PUBKEY(publicBio.get(), key.get())) {
    return false;
  }
  pair.privatePem = PemText(privateBio.get());
  pair.publicPem = PemText(publicBio.get());
  return true;
}

std::string KeyIdOfPoint(const std::array<std::uint8_t, 64>& point) {
  unsigned char der[sizeof(kSpkiPrefix) + 64];
  std::memcpy(der, kSpkiPrefix, sizeof(kSpkiPrefix));
  std::memcpy(der + sizeof(kSpkiPrefix), point.data(), point.size());
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(der, sizeof(der), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Each digest byte gives two digits, high half first, so 0xa7 becomes "a7" and half as many
  // bytes as digits are used.
  for (std::size_t i = 0; i < kKeyIdDigits / 2; ++i) {
    id.push_back(kHex[digest[i] >> 4]);
    id.push_back(kHex[digest[i] & 15]);
  }
  return id;
}

bool LoadUpdateKey(std::string_view pem, UpdateKey& key, std::string& error) {
  UniqueBio bio = ReadBio(pem);
  UniqueKey parsed(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!parsed) {
    // The first attempt has already read through its BIO, so the private key attempt needs a new
    // one that starts at the beginning.
    bio = ReadBio(pem);
    parsed.reset(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  }
  if (!parsed) {
    error = "no PEM public or private key";
    return false;
  }
  return FillKey(parsed.get(), key, error);
}

bool SignMessage(std::string_view privatePem, std::string_view message, std::string& der, UpdateKey& key,
                 std::string& error) {
  const UniqueBio bio = ReadBio(privatePem);
  const UniqueKey privateKey(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!privateKey) {
    error = "no PEM private key (an encrypted key is not taken)";
    return false;
  }
  // Sets key before anything is signed, so key may have changed even when a later step fails; der
  // changes only on success.
  if (!FillKey(privateKey.get(), key, error)) return false;
  const UniqueMdContext context(EVP_MD_CTX_new());
  std::size_t size = 0;
  // The first EVP_DigestSign call, with a null buffer, only asks for the largest size the
  // signature can have.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, privateKey.get()) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(message.data()),
                     message.size()) != 1) {
    error = "the signature could not be made";
    return false;
  }
  std::string signature(size, '\0');
  if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
    error = "the signature could not be made";
    return false;
  }
  // The DER length varies with r and s: up to 72 bytes, but 70 when both fill 32 bytes and neither
  // needs a sign byte. The second call stored the real length in size, and the spare bytes are cut
  // off here.
  signature.resize(size);
  der = std::move(signature);
  return true;
}

bool OpensslVerifier::Verify(const UpdateKey& key, std::string_view message, const EcdsaSignature& rs) const {
  const UniqueKey publicKey = KeyOfPoint(key.point);
  if (!publicKey) return false;
  // OpenSSL takes the signature as DER, so r || s is encoded again. EVP_DigestVerify can return a
  // negative value on error, so only a result of exactly 1 counts as a match.
  const std::string der = EncodeDerSignature(rs);
  const UniqueMdContext context(EVP_MD_CTX_new());
  return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, publicKey.get()) == 1 &&
         EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(der.data()), der.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace trust
