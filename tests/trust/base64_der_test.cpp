// The two encodings of update.cfg.sig: strict base64 and strict DER, each
// refusing every spelling but the canonical one.
#include <gtest/gtest.h>

#include <string>

#include "trust/base64.h"
#include "trust/der_signature.h"
#include "trust/signature_line.h"

namespace {

std::string Hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(Base64Test, CanonicalTextOnly) {
  struct Case {
    const char* text;
    bool decodes;
    const char* bytes;
  };
  const Case cases[] = {
      {"", true, ""},
      {"QQ==", true, "A"},
      {"QUI=", true, "AB"},
      {"QUJD", true, "ABC"},
      {"QUJDRA==", true, "ABCD"},
      {"QR==", false, ""},      // unused bits set
      {"QUJ=", false, ""},      // likewise
      {"QQ=", false, ""},       // not a multiple of four
      {"QQ", false, ""},        // unpadded
      {"Q===", false, ""},      // three pads
      {"QQ==QUJD", false, ""},  // padding in the middle
      {"QU JD", false, ""},     // white space inside
      {"QUJD\n", false, ""},
      {"QU-_", false, ""},      // the URL alphabet
  };
  for (const Case& c : cases) {
    std::string bytes = "untouched";
    EXPECT_EQ(trust::DecodeBase64(c.text, bytes), c.decodes) << c.text;
    EXPECT_EQ(bytes, c.decodes ? std::string(c.bytes) : std::string("untouched")) << c.text;
    if (c.decodes) {
      EXPECT_EQ(trust::EncodeBase64(c.bytes), c.text);
    }
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::string back;
  ASSERT_TRUE(trust::DecodeBase64(trust::EncodeBase64(all), back));
  EXPECT_EQ(back, all);
}

TEST(DerSignatureTest, StrictEncodingOfTwoIntegers) {
  // r = 1, s = 0x80 (its top bit set: a sign byte in front).
  const std::string small = Hex("3007020101020200" "80");
  trust::EcdsaSignature rs = {};
  ASSERT_TRUE(trust::DecodeDerSignature(small, rs));
  EXPECT_EQ(rs[31], 1);
  EXPECT_EQ(rs[63], 0x80);
  EXPECT_EQ(rs[0] | rs[32] | rs[62], 0);
  EXPECT_EQ(trust::EncodeDerSignature(rs), small);

  // The largest: two 33-byte integers with sign bytes, 72 bytes in all.
  std::string full = "\x30\x46\x02\x21";
  full += '\0' + std::string(32, '\xff') + "\x02\x21" + '\0' + std::string(32, '\xfe');
  ASSERT_TRUE(trust::DecodeDerSignature(full, rs));
  EXPECT_EQ(rs[0], 0xff);
  EXPECT_EQ(rs[32], 0xfe);
  EXPECT_EQ(trust::EncodeDerSignature(rs), full);

  struct Case {
    const char* hex;
    const char* why;
  };
  const Case refused[] = {
      {"", "empty"},
      {"3006020101020101" "00", "a byte after the sequence"},
      {"3007020101020101", "the sequence longer than the bytes"},
      {"3105020101020101", "no sequence"},
      {"308106020101020101", "a long form where the short one does"},
      {"3003020101", "one integer"},
      {"30090201010201010201" "01", "three integers"},
      {"3006020100020101", "r is zero"},
      {"300702020001020101", "a leading zero byte before a small number"},
      {"3006020181020101", "r negative"},
      {"3006040101020101", "an octet string for r"},
      {"30050200020101", "an integer of no bytes"},
  };
  for (const Case& c : refused) {
    trust::EcdsaSignature untouched = {};
    EXPECT_FALSE(trust::DecodeDerSignature(Hex(c.hex), untouched)) << c.why;
    EXPECT_EQ(untouched, trust::EcdsaSignature{}) << c.why;
  }
  // An integer of 33 bytes of value: more than P-256 has.
  std::string wide = "\x30\x26\x02\x21";
  wide += std::string(33, '\x11') + "\x02\x01\x01";
  EXPECT_FALSE(trust::DecodeDerSignature(wide, rs));
}

TEST(SignatureLineTest, OneLineOfIdAndSignature) {
  trust::EcdsaSignature rs = {};
  rs[31] = 1;
  rs[63] = 2;
  const std::string der = trust::EncodeDerSignature(rs);
  const std::string line = trust::FormatSignatureLine("0123456789abcdef", der);
  EXPECT_EQ(line, "0123456789abcdef " + trust::EncodeBase64(der) + "\n");

  struct Case {
    std::string text;
    bool parses;
  };
  const std::string body = trust::EncodeBase64(der);
  const Case cases[] = {
      {line, true},
      {"0123456789abcdef " + body, true},                    // no final line break
      {"  \t0123456789abcdef " + body + "\r\n\r\n", true},    // white space around the line
      {"0123456789ABCDEF " + body, true},                    // an upper-case id
      {"0123456789abcde " + body, false},                    // 15 digits
      {"0123456789abcdef0 " + body, false},                  // 17 digits
      {"0123456789abcdeg " + body, false},                   // no hex digit
      {"0123456789abcdef  " + body, false},                  // two spaces
      {"0123456789abcdef\t" + body, false},                  // a tab between
      {"0123456789abcdef " + body.substr(0, body.size() - 4), false},  // truncated
      {"0123456789abcdef " + body + "\n0123456789abcdef " + body, false},  // two lines
      {"0123456789abcdef " + trust::EncodeBase64("not der"), false},
      {"", false},
  };
  for (const Case& c : cases) {
    trust::SignatureLine parsed;
    EXPECT_EQ(trust::ParseSignatureLine(c.text, parsed), c.parses) << c.text;
    if (c.parses) {
      EXPECT_EQ(parsed.keyId, "0123456789abcdef");
      EXPECT_EQ(parsed.rs, rs);
    }
  }
}

}  // namespace
