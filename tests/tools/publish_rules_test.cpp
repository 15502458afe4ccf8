// The publisher's tool's plain rules: update.cfg as it writes it and as the
// installer reads it back, the encodings the installer reads, the Serial.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/update_cfg.h"
#include "tools/publish/cfg_text.h"
#include "tools/publish/client_tree.h"
#include "tools/publish/command_line.h"
#include "tools/publish/serial_rule.h"
#include "tools/publish/update_cfg_text.h"
#include "trust/update_trust.h"

namespace {

using publish::CfgValues;

// 64 hex digits, the length of a SHA-256 in text. The two digests differ in every byte (0xaa
// against 0xbb), so a digest taken from the wrong entry shows at once.
const std::string kDigest(64, 'a');
const std::string kOtherDigest(64, 'b');

// A set of values that reads back unchanged. The refusal test starts each case from a new copy and
// spoils one thing, so a value here that stopped reading back would make those cases fail for the
// wrong reason.
CfgValues Sample() {
  CfgValues values;
  values.appSize = 300;
  values.zipSha256 = kDigest;
  values.serial = 7;
  values.expires = "2027-01-10";
  values.version = 100;
  values.verNo = "1.0.0.100";
  values.newName = "澜启股票";
  values.oldName = "旧名|Old Name";
  values.zipPackage = "lanqi_full_100.zip";
  // The name mixes non-ASCII letters, a space, parentheses, a plus and a tilde, since it serves as
  // a key in [Packages] and has to survive both writing and lookup.
  values.packages = {{"澜启 full (1)+~.zip", kOtherDigest}};
  return values;
}

// Puts the low byte first: '[' (0x005b) becomes 5b 00. It adds no byte order mark, so callers
// prepend ff fe, and a surrogate pair passes through as two units.
std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xff));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST(UpdateCfgTextTest, WrittenAsTheSampleReadByTheInstaller) {
  const CfgValues values = Sample();
  const std::string bytes = publish::UpdateCfgBytes(values);
  // Spelled out by hand, not built from the values, so that a change in key spelling, section
  // order, blank lines or CRLF endings fails here. ForceUpdate=0 is expected although the sample
  // never sets it.
  const std::u16string text =
      u"[Update]\r\nAppSize=300\r\nForceUpdate=0\r\nzip_sha256=" + std::u16string(64, u'a') +
      u"\r\nSerial=7\r\nExpires=2027-01-10\r\n\r\n"
      u"[Version]\r\nVersion=100\r\nVerNo=1.0.0.100\r\nNewName=澜启股票\r\nOldName=旧名|Old Name\r\n"
      u"zip_packge=lanqi_full_100.zip\r\n\r\n"
      u"[Packages]\r\n澜启 full (1)+~.zip=" + std::u16string(64, u'b') + u"\r\n";
  EXPECT_EQ(bytes, "\xff\xfe" + Utf16Le(text));
  std::string error;
  EXPECT_TRUE(publish::ReadsBackAs(bytes, values, error)) << error;

  // The installer's choice with a signed update.cfg: each name with its digest.
  const app::UpdateCfg cfg = app::ReadUpdateCfg(publish::CfgProfile(bytes));
  // An empty name asks for the default package: the one under zip_packge, with its digest under
  // zip_sha256.
  const app::PackageChoice plain = app::ChoosePackage(L"", cfg, true);
  EXPECT_EQ(plain.stop, app::PackageStop::kNone);
  EXPECT_EQ(plain.name, L"lanqi_full_100.zip");
  EXPECT_EQ(plain.digestKey, L"zip_sha256");
  const app::PackageChoice typed = app::ChoosePackage(L"澜启 full (1)+~.zip", cfg, true);
  EXPECT_EQ(typed.stop, app::PackageStop::kNone);
  EXPECT_EQ(typed.name, L"澜启 full (1)+~.zip");
  // The 64 digits 'b' decode to bytes of 0xbb; 0xaa here would mean the digest of the default
  // package was used for the typed one.
  EXPECT_EQ(typed.sha256[0], 0xbb);
}

TEST(UpdateCfgTextTest, ValuesTheInstallerWouldReadOtherwise) {
  struct Case {
    const char* what;
    void (*change)(CfgValues&);
    const char* key;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer. The NUL
  // case passes its length, 7, because a bare literal would end at the NUL and leave just "a". The
  // section-like and the repeated package names are expected to fail on the count of entries, not
  // on a name. 0x80000000 is 2147483648, one past INT32_MAX.
  const Case cases[] = {
      {"a line break", [](CfgValues& v) { v.newName = "澜启\n股票"; }, "[Version] NewName"},
      {"quotes around it", [](CfgValues& v) { v.oldName = "\"old\""; }, "[Version] OldName"},
      {"white space at an end", [](CfgValues& v) { v.verNo = " 1.0"; }, "[Version] VerNo"},
      {"past 259 characters", [](CfgValues& v) { v.newName = std::string(260, 'n'); }, "[Version] NewName"},
      {"not UTF-8", [](CfgValues& v) { v.newName = "caf\xe9"; }, "[Version] NewName is not UTF-8"},
      {"a package name not UTF-8", [](CfgValues& v) { v.packages[0].name = "\xff.zip"; }, "[Packages] name is not"},
      {"a NUL", [](CfgValues& v) { v.zipPackage = std::string("a\0b.zip", 7); }, "[Version] zip_packge"},
      {"a package name with =", [](CfgValues& v) { v.packages[0].name = "a=b.zip"; }, "[Packages] name"},
      {"a package name that is a section", [](CfgValues& v) { v.packages[0].name = "[x]"; }, "[Packages] count"},
      {"one package name twice", [](CfgValues& v) { v.packages.push_back(v.packages[0]); }, "[Packages] count"},
      {"a version past INT32_MAX", [](CfgValues& v) { v.version = 0x80000000u; }, "[Version] Version as a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CfgValues values = Sample();
    c.change(values);
    std::string error;
    EXPECT_FALSE(publish::ReadsBackAs(publish::UpdateCfgBytes(values), values, error));
    // Compares just the start of the message with the key, so the wording after it may change
    // while the section and key it blames may not.
    EXPECT_EQ(error.compare(0, std::strlen(c.key), c.key), 0) << error;
  }
}

// Every encoding the installer takes, through the one decoder verify uses;
// without a mark, code page 936 (iconv on the host, the system on Windows).
TEST(CfgTextTest, DecodedAsTheInstallerDecodes) {
  // U+1F600 lies outside the 16-bit range and takes two units, d83d de00, so the decoder must keep
  // or join the pair to match the wide literal, whatever the width of wchar_t.
  const std::u16string text = u"[Version]\r\nNewName=澜启股票\r\nzip_packge=\U0001F600.zip\r\n";
  std::string bigEndian;
  for (const char16_t unit : text) {
    bigEndian.push_back(static_cast<char>(unit >> 8));
    bigEndian.push_back(static_cast<char>(unit & 0xff));
  }
  const std::string utf8 = "[Version]\r\nNewName=澜启股票\r\nzip_packge=\xf0\x9f\x98\x80.zip\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring newName;
    std::wstring zipPackage;
  };
  // In the last row the literals are split before "b" because a hex escape would otherwise swallow
  // it as another digit. The bad byte becomes U+FFFD and the text around it stays; with no
  // zip_packge line, that value reads as empty.
  const Case cases[] = {
      {"UTF-16LE", "\xff\xfe" + Utf16Le(text), L"澜启股票", L"\U0001F600.zip"},
      {"UTF-16BE", "\xfe\xff" + bigEndian, L"澜启股票", L"\U0001F600.zip"},
      {"UTF-8", "\xef\xbb\xbf" + utf8, L"澜启股票", L"\U0001F600.zip"},
      {"code page 936", "[Version]\r\nNewName=\xc0\xbd\xc6\xf4\xb9\xc9\xc6\xb1\r\nzip_packge=a.zip\r\n",
       L"澜启股票", L"a.zip"},
      {"a byte that is no UTF-8", "\xef\xbb\xbf[Version]\r\nNewName=a\xff" "b\r\n", L"a\xfffd" L"b", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::UpdateCfg cfg = app::ReadUpdateCfg(publish::CfgProfile(c.bytes));
    EXPECT_EQ(cfg.newName, c.newName);
    EXPECT_EQ(cfg.zipPackage, c.zipPackage);
    // Skips the row without a package, whose empty name is not under test here.
    EXPECT_TRUE(c.zipPackage.empty() || app::IsPlainPackageName(cfg.zipPackage));
  }
}

TEST(SerialRuleTest, NeverDown) {
  struct Case {
    std::uint64_t requested;  // 0: no --serial
    std::uint64_t current;    // 0: no update.cfg in place
    bool ok;
    std::uint64_t serial;
  };
  // With no request the result is current + 1, so 41 gives 42; a request stands if it is at least
  // current, so 40 against 41 is refused. At kMaxSerial there is no next number, yet asking for
  // kMaxSerial itself still passes.
  const Case cases[] = {
      {0, 0, true, 1},  // a new folder
      {0, 41, true, 42},
      {7, 0, true, 7},
      {50, 41, true, 50},
      {41, 41, true, 41},  // the same again: installers take an equal Serial
      {40, 41, false, 0},
      {0, trust::kMaxSerial, false, 0},
      {trust::kMaxSerial, trust::kMaxSerial, true, trust::kMaxSerial},
  };
  for (const Case& c : cases) {
    std::uint64_t serial = 0;
    std::string error;
    EXPECT_EQ(publish::ChooseSerial(c.requested, c.current, serial, error), c.ok) << c.requested << " " << c.current;
    EXPECT_EQ(serial, c.serial);
    EXPECT_EQ(error.empty(), c.ok) << error;
  }
}

TEST(CommandLineTest, Decimal) {
  struct Case {
    const char* text;
    std::uint64_t max;
    bool ok;
  };
  // The limit is inclusive: 9 passes with max 9 and 10 does not. 18446744073709551616 is
  // UINT64_MAX + 1 and would wrap to 0 in 64 bits, so the overflow has to be caught while the
  // digits are read. Signs, spaces, exponents and empty text are refused.
  const Case cases[] = {
      {"0", 9, true},
      {"9", 9, true},
      {"10", 9, false},
      {"2147483648", 2147483647, false},
      {"18446744073709551615", UINT64_MAX, true},
      {"18446744073709551616", UINT64_MAX, false},
      {"", 9, false},
      {"-1", 9, false},
      {"+1", 9, false},
      {" 1", 9, false},
      {"1e3", 9999, false},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 0;
    EXPECT_EQ(publish::ParseDecimal(c.text, c.max, value), c.ok) << c.text;
  }
}

// bin\lanqi.exe as the installer places it: any case, either separator.
TEST(ClientTreeTest, ClientProgram) {
  struct Case {
    const char* name;
    bool client;
  };
  // The whole path has to match, so neither a longer ending, a parent folder nor the bare file
  // name counts.
  const Case cases[] = {
      {"bin/lanqi.exe", true},
      {"Bin/LanQi.EXE", true},
      {"bin\\lanqi.exe", true},
      {"/bin/lanqi.exe", true},  // the installer drops the leading separator
      {"bin/lanqi.exe.bak", false},
      {"x/bin/lanqi.exe", false},
      {"lanqi.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(publish::IsClientProgram(c.name), c.client) << c.name;
}

}  // namespace
