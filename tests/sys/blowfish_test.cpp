/*
 * Checks sys::Blowfish one 8-byte block at a time against known key, plaintext and ciphertext
 * triples written as hex. The two table tests pass their rows to ExpectVector, which decodes the
 * hex, splits each block into two 32-bit halves, encrypts them in place and decrypts them back.
 * Each row gets its own cipher object, keyed before its first block, so no key state carries over
 * to the next row. The last test has no known answer and compares two cipher objects with each
 * other instead.
 */
#include "sys/blowfish.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  // Testing i + 1 rather than size() - 1 keeps an empty string from wrapping the unsigned size,
  // and leaves out an odd last digit. "7CA1" gives 0x7C, 0xA1.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// The published vectors pack each 8-byte block big-endian into the halves.
std::uint32_t BigEndianWord(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // The casts come before the shifts because a bare byte would promote to signed int, where 0x80
  // or more shifted by 24 does not fit. Bytes FE DC BA 98 give 0xFEDCBA98. The caller must have
  // four bytes from offset on.
  return static_cast<std::uint32_t>(bytes[offset]) << 24 | static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

// keyLength counts bytes, not hex digits, and may be shorter than keyHex, so one long key can
// serve many lengths. The two blocks need 16 digits each, as halves are read at offsets 0 and 4.
void ExpectVector(const std::string& keyHex, std::size_t keyLength, const std::string& clearHex,
                  const std::string& cipherHex) {
  SCOPED_TRACE(keyHex.substr(0, 2 * keyLength) + " " + clearHex);
  const auto key = FromHex(keyHex);
  // Stops this vector before ExpandKey is given a length beyond the key's bytes; the caller's loop
  // still goes on to the next one.
  ASSERT_LE(keyLength, key.size());
  const auto clear = FromHex(clearHex);
  const auto expected = FromHex(cipherHex);

  sys::Blowfish cipher;
  cipher.ExpandKey(key.data(), keyLength);
  std::uint32_t left = BigEndianWord(clear, 0);
  std::uint32_t right = BigEndianWord(clear, 4);
  cipher.EncryptBlock(left, right);
  EXPECT_EQ(left, BigEndianWord(expected, 0));
  EXPECT_EQ(right, BigEndianWord(expected, 4));
  // Starts from the halves just encrypted, not from the expected ciphertext, so this checks that
  // decryption undoes encryption under the same key, even if the ciphertext itself was wrong.
  cipher.DecryptBlock(left, right);
  EXPECT_EQ(left, BigEndianWord(clear, 0));
  EXPECT_EQ(right, BigEndianWord(clear, 4));
}

// Eric Young's published ECB vectors: 8-byte keys.
TEST(BlowfishTest, PublishedEcbVectors) {
  struct Case {
    const char* key;
    const char* clear;
    const char* cipher;
  };
  const Case cases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
      {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
      {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
      {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
      {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
      {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
      {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
      {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
      {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
      {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
      {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
      {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
      {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
      {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
      {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
      {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
      {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
      {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
      {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
      {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
      {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
      {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
      {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
      {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
      {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
      {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
  };
  for (const auto& c : cases) ExpectVector(c.key, 8, c.clear, c.cipher);
}

// The published variable-key-length set: the first n bytes of one key, n = 1..24.
TEST(BlowfishTest, PublishedKeyLengthVectors) {
  const char* const kKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
  const char* const kClear = "FEDCBA9876543210";
  // Entry n - 1 belongs to the key of n bytes: the first to F0 alone, the eighth to
  // F0E1D2C3B4A59687.
  const char* const kCiphers[] = {
      "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
      "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
      "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
      "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
      "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
  };
  for (std::size_t n = 1; n <= sizeof(kCiphers) / sizeof(kCiphers[0]); ++n) {
    ExpectVector(kKey, n, kClear, kCiphers[n - 1]);
  }
}

// A null key of length 0 must be accepted and change nothing that encryption depends on.
TEST(BlowfishTest, EmptyKeyLeavesTheStateUnkeyed) {
  sys::Blowfish unkeyed;
  sys::Blowfish emptyKey;
  emptyKey.ExpandKey(nullptr, 0);
  // Two copies of one block, because EncryptBlock overwrites its arguments; any difference
  // afterwards comes from the ExpandKey call.
  std::uint32_t a[2] = {0x01234567, 0x89ABCDEF};
  std::uint32_t b[2] = {0x01234567, 0x89ABCDEF};
  unkeyed.EncryptBlock(a[0], a[1]);
  emptyKey.EncryptBlock(b[0], b[1]);
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
}

}  // namespace
