#include <gtest/gtest.h>

#include "app/installed_version.h"
#include "app/package_digest.h"
#include "app/update_cfg.h"

namespace {

// The text is already wide, so byte decoding and byte order marks play no part here. It also ends
// at the first NUL, which is why names with an embedded NUL are tested on IsPlainPackageName
// directly.
app::UpdateCfg Read(const wchar_t* text) { return app::ReadUpdateCfg(app::ProfileText(text)); }

// Each value differs from what a missing key would give, so a key that is not read shows up. The
// digest and the package name carry extra blanks on purpose, and the package name sits in quotes
// as well.
TEST(UpdateCfgTest, EveryKey) {
  const auto cfg = Read(
      L"[Update]\r\n"
      L"AppSize=300\r\n"
      L"ForceUpdate=1\r\n"
      L"zip_sha256= 9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08 \r\n"
      L"[Version]\r\n"
      L"Version=6\r\n"
      L"OldName=旧名一|旧名二\r\n"
      L"NewName=澜启股票专业版\r\n"
      L"zip_packge=\"  lanqi_full_6.zip \"\r\n"
      L"VerNo=6.0.1\r\n");
  EXPECT_EQ(cfg.appSize, 300u);
  EXPECT_EQ(cfg.forceUpdate, 1u);
  EXPECT_EQ(cfg.version, 6);
  EXPECT_EQ(cfg.oldNames, L"旧名一|旧名二");
  EXPECT_EQ(cfg.newName, L"澜启股票专业版");
  EXPECT_EQ(cfg.zipPackage, L"lanqi_full_6.zip");  // trimmed inside the quotes too
  EXPECT_EQ(cfg.verNo, L"6.0.1");
  // Version is kept twice, as a number to compare and as the text that stood in the file. The two
  // can differ: Version=v6 gives the number 0 and the text v6.
  EXPECT_EQ(cfg.versionText, L"6");
  // Reading only trims the blanks around the digest. The upper case stays and nothing is checked
  // yet; that is left to ParsePackageDigest.
  EXPECT_EQ(cfg.zipSha256, L"9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08");
}

// 64 hex digits make 32 bytes, the first digit of a pair being the high half. The text mixes upper
// and lower case because both have to be accepted.
TEST(UpdateCfgTest, PackageDigest) {
  app::PackageDigest digest = {};
  ASSERT_EQ(app::ParsePackageDigest(L"9F86D081884C7D659A2FEAA0C55AD015a3bf4f1b2b0b822cd15d6c15b0f00a08", digest),
            app::DigestSetting::kPresent);
  // Byte i comes from characters 2i and 2i+1. The bytes checked are the two ends and the middle,
  // where the text changes case: digest[15] is the pair 15 at characters 30 and 31, digest[16] is
  // the lower-case a3 right after it.
  EXPECT_EQ(digest[0], 0x9F);
  EXPECT_EQ(digest[15], 0x15);
  EXPECT_EQ(digest[16], 0xA3);
  EXPECT_EQ(digest[31], 0x08);

  struct Case {
    const wchar_t* text;
    app::DigestSetting setting;
  };
  // The second and third rows fail by length, with 8 and 66 digits. The last three keep the right
  // length of 64 characters, so only the wrong character can refuse them: a g, a space in the
  // middle, and a full-width nine, which is a digit in Unicode but no hex digit here.
  const Case cases[] = {
      {L"", app::DigestSetting::kAbsent},
      {L"9f86d081", app::DigestSetting::kMalformed},  // too short
      {L"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a0800", app::DigestSetting::kMalformed},
      {L"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a0g", app::DigestSetting::kMalformed},
      {L"9f86d081884c7d659a2feaa0c55ad015 3bf4f1b2b0b822cd15d6c15b0f00a08", app::DigestSetting::kMalformed},
      {L"９f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", app::DigestSetting::kMalformed},
  };
  for (const Case& c : cases) {
    // The row ending in g is the telling one. 63 good digits come before it, so a parser that
    // stored bytes as it went would have filled 31 of them before it refused the text.
    app::PackageDigest untouched = {};
    EXPECT_EQ(app::ParsePackageDigest(c.text, untouched), c.setting);
    EXPECT_EQ(untouched, app::PackageDigest{}) << "a refused value leaves the digest alone";
  }
}

// Before anything is downloaded: a zip_sha256 that is there but is no
// SHA-256 stops the installation as a missing package name does; an absent or
// empty one means no check.
TEST(UpdateCfgTest, MalformedDigestFailsClosed) {
  using app::DigestSetting;
  struct Case {
    const char* what;
    const wchar_t* update;  // [Update] lines
    const wchar_t* version;  // [Version] lines
    DigestSetting setting;
    bool usable;
  };
  const Case cases[] = {
      {"no key", L"", L"zip_packge=p.zip\n", DigestSetting::kAbsent, true},
      {"empty value", L"zip_sha256=\n", L"zip_packge=p.zip\n", DigestSetting::kAbsent, true},
      {"white space only", L"zip_sha256= \t \n", L"zip_packge=p.zip\n", DigestSetting::kAbsent, true},
      {"the digest", L"zip_sha256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\n",
       L"zip_packge=p.zip\n", DigestSetting::kPresent, true},
      {"white space around it", L"zip_sha256= \t9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08 \n",
       L"zip_packge=p.zip\n", DigestSetting::kPresent, true},
      {"63 digits", L"zip_sha256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a0\n",
       L"zip_packge=p.zip\n", DigestSetting::kMalformed, false},
      {"65 digits", L"zip_sha256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a080\n",
       L"zip_packge=p.zip\n", DigestSetting::kMalformed, false},
      {"a letter past f", L"zip_sha256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a0g\n",
       L"zip_packge=p.zip\n", DigestSetting::kMalformed, false},
      {"with its name", L"zip_sha256=sha256:9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\n",
       L"zip_packge=p.zip\n", DigestSetting::kMalformed, false},
      {"an MD5", L"zip_sha256=d41d8cd98f00b204e9800998ecf8427e\n", L"zip_packge=p.zip\n", DigestSetting::kMalformed,
       false},
      {"a word", L"zip_sha256=none\n", L"zip_packge=p.zip\n", DigestSetting::kMalformed, false},
      {"no package name", L"zip_sha256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\n", L"",
       DigestSetting::kPresent, false},
      {"neither", L"zip_sha256=12ab\n", L"zip_packge=../p.zip\n", DigestSetting::kMalformed, false},
  };
  for (const Case& c : cases) {
    const auto cfg = Read((std::wstring(L"[Update]\n") + c.update + L"[Version]\n" + c.version).c_str());
    app::PackageDigest digest = {};
    const DigestSetting setting = app::ParsePackageDigest(cfg.zipSha256, digest);
    EXPECT_EQ(setting, c.setting) << c.what;
    EXPECT_EQ(app::ChoosePackage(L"", cfg, false).stop == app::PackageStop::kNone, c.usable) << c.what;
  }
}

// Bad input never stops the reading: each field falls back on its own, numbers to 0 and texts to
// empty, with versionText as the exception that has a default word.
TEST(UpdateCfgTest, DefaultsAndMalformedInput) {
  struct Case {
    const char* name;
    const wchar_t* text;
    std::uint32_t appSize;
    std::int32_t version;
    // The word last stands for a key that was not found. A key that is there with nothing after
    // the equals sign gives an empty text instead, as the row of empty values shows.
    const wchar_t* versionText;
    const wchar_t* zipPackage;
  };
  // A key counts only under its own section, in any letter case. Numbers that are negative or no
  // numbers become 0, while 3000000000 is held at 2147483647, the largest 32-bit signed value, and
  // its text keeps all the digits. In the junk row the extra brackets make a section of another
  // name, so the Version=5 below it is not found. The last row trims tabs around the key and the
  // value, and the control character at the end too.
  const Case cases[] = {
      {"empty file", L"", 0, 0, L"last", L""},
      {"keys in the wrong section", L"[Version]\nAppSize=300\n[Update]\nVersion=6\nzip_packge=a.zip\n", 0, 0,
       L"last", L""},
      {"keys before any section", L"AppSize=300\nVersion=6\n", 0, 0, L"last", L""},
      {"not numbers", L"[Update]\nAppSize=lots\n[Version]\nVersion=v6\n", 0, 0, L"v6", L""},
      {"negative", L"[Update]\nAppSize=-300\n[Version]\nVersion=-6\n", 0, 0, L"-6", L""},
      {"empty values", L"[Update]\nAppSize=\n[Version]\nVersion=\nzip_packge=\n", 0, 0, L"", L""},
      {"version past 31 bits", L"[Version]\nVersion=3000000000\n", 0, 2147483647, L"3000000000", L""},
      {"binary junk", L"\x01\x02[\x7F]\n=\n[[Version]]]\nVersion=5\n", 0, 0, L"last", L""},
      {"case of names", L"[update]\nappsize=12\n[VERSION]\nVERSION=5\nZIP_PACKGE=p.zip\n", 12, 5, L"5", L"p.zip"},
      {"tabs and Ctrl+Z", L"[Version]\n\tzip_packge =\tp.zip\t\x1A\n", 0, 0, L"last", L"p.zip"},
  };
  for (const auto& c : cases) {
    const auto cfg = Read(c.text);
    EXPECT_EQ(cfg.appSize, c.appSize) << c.name;
    EXPECT_EQ(cfg.version, c.version) << c.name;
    EXPECT_EQ(cfg.versionText, c.versionText) << c.name;
    EXPECT_EQ(cfg.zipPackage, c.zipPackage) << c.name;
    // No row sets NewName or VerNo, so both must stay empty whatever else the text holds. In
    // particular VerNo does not get the default word that versionText has.
    EXPECT_EQ(cfg.newName, L"") << c.name;
    EXPECT_EQ(cfg.verNo, L"") << c.name;
  }
}

TEST(UpdateCfgTest, PackageName) {
  struct Case {
    const wchar_t* typeCfg;  // nullptr: no type.cfg
    const wchar_t* zipPackage;
    const wchar_t* name;
    bool typeRefused;
    bool updateRefused;
  };
  const Case cases[] = {
      {L"[type]\r\nzipname=  spaced name.zip  \r\n", L"server.zip", L"spaced name.zip", false, false},
      {L"[TYPE]\nZipName=t.zip\n", L"server.zip", L"t.zip", false, false},
      {L"[type]\nzipname=lanqi_full-6.0.zip\n", L"server.zip", L"lanqi_full-6.0.zip", false, false},
      {L"[type]\nzipname=\n", L"server.zip", L"server.zip", false, false},
      {L"[type]\nzipname=   \n", L"server.zip", L"server.zip", false, false},
      {L"[other]\nzipname=t.zip\n", L"server.zip", L"server.zip", false, false},
      {nullptr, L"server.zip", L"server.zip", false, false},
      {nullptr, L"", L"", false, false},  // "服务器配置异常！"
      // Any one file name the server can hold; PackageUrl encodes it.
      {L"[type]\nzipname=安装包.zip\n", L"server.zip", L"安装包.zip", false, false},
      {L"[type]\nzipname=%2e%2e%2fx.zip\n", L"server.zip", L"%2e%2e%2fx.zip", false, false},
      {L"[type]\nzipname=a.zip?x=1\n", L"server.zip", L"a.zip?x=1", false, false},
      {L"[type]\nzipname=a.zip#top\n", L"server.zip", L"a.zip#top", false, false},
      {L"[type]\nzipname=C:a.zip\n", L"server.zip", L"C:a.zip", false, false},
      {L"[type]\nzipname=...\n", L"server.zip", L"...", false, false},
      {nullptr, L"澜启 full (1)+~.zip", L"澜启 full (1)+~.zip", false, false},
      {nullptr, L"100%.zip", L"100%.zip", false, false},
      // Names that would reach another file of the server, or are none:
      // refused, as if type.cfg named nothing.
      {L"[type]\nzipname=..\\..\\update.cfg\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=../secret.zip\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=/etc/passwd\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=sub\\a.zip\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=..\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=.\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=https://evil.example/a.zip\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=a\tb.zip\n", L"server.zip", L"server.zip", true, false},
      {L"[type]\nzipname=a\x7F.zip\n", L"server.zip", L"server.zip", true, false},
      // The same rule for update.cfg's zip_packge: nothing is left.
      {nullptr, L"../../drip/40000000/65536/100", L"", false, true},
      {nullptr, L"..\\x.zip", L"", false, true},
      {nullptr, L"..", L"", false, true},
      {nullptr, L"a\x01.zip", L"", false, true},
      {L"[type]\nzipname=../a.zip\n", L"sub/b.zip", L"", true, true},
      {L"[type]\nzipname=t.zip\n", L"../b.zip", L"t.zip", false, false},  // never looked at
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.typeCfg ? c.typeCfg : L"(no type.cfg)")) + " / " +
                 testing::PrintToString(std::wstring(c.zipPackage)));
    const std::wstring typeName = c.typeCfg ? app::ReadTypeCfgZipName(app::ProfileText(c.typeCfg)) : L"";
    app::UpdateCfg cfg;
    cfg.zipPackage = c.zipPackage;
    const app::PackageChoice choice = app::ChoosePackage(typeName, cfg, false);
    EXPECT_EQ(choice.name, c.name);
    EXPECT_EQ(choice.typeRefused, c.typeRefused);
    EXPECT_EQ(choice.updateRefused, c.updateRefused);
  }
}

// Which package a run downloads and what it is checked against, in a build
// that takes update.cfg unsigned and in one whose update.cfg was signed,
// where every package needs its digest in the file.
TEST(UpdateCfgTest, PackageAndItsDigest) {
  using app::PackageStop;
  const std::wstring a = L"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  const std::wstring b = L"2c26b46b68ffc68ff99b453c1d30413413422d706483bfa0f98a5e886266e7ae";
  const std::wstring cfgText = L"[Update]\nzip_sha256=" + a + L"\nSerial=7\nExpires= 2027-02-01 \n"
                               L"[Version]\nzip_packge=full.zip\n"
                               L"[Packages]\nLite.zip=" + b + L"\nbad.zip=12ab\nempty.zip=\nlite.zip=" + a + L"\n";
  const app::UpdateCfg cfg = Read(cfgText.c_str());
  EXPECT_EQ(cfg.serial, L"7");
  EXPECT_EQ(cfg.expires, L"2027-02-01");
  ASSERT_EQ(cfg.packages.size(), 3u) << "the first of a name only";
  app::UpdateCfg noDigest = cfg;
  noDigest.zipSha256.clear();

  struct Case {
    const char* what;
    const app::UpdateCfg* cfg;
    const wchar_t* typeName;
    bool signedCfg;
    const wchar_t* name;
    std::wstring digest;
    PackageStop stop;
    bool typeWithoutDigest;
  };
  const Case cases[] = {
      {"zip_packge and zip_sha256", &cfg, L"", true, L"full.zip", a, PackageStop::kNone, false},
      {"type.cfg's name and its [Packages] entry", &cfg, L"lite.zip", true, L"lite.zip", b, PackageStop::kNone, false},
      {"type.cfg naming zip_packge", &cfg, L"full.zip", true, L"full.zip", a, PackageStop::kNone, false},
      {"a type.cfg name without a digest, signed: passed over", &cfg, L"other.zip", true, L"full.zip", a,
       PackageStop::kNone, true},
      {"an empty digest counts as none", &cfg, L"empty.zip", true, L"full.zip", a, PackageStop::kNone, true},
      {"a type.cfg name without a digest, unsigned: not checked", &cfg, L"other.zip", false, L"other.zip", L"",
       PackageStop::kNone, false},
      {"unsigned, type.cfg's package is not checked against zip_sha256", &cfg, L"other.zip", false, L"other.zip",
       L"", PackageStop::kNone, false},
      {"a malformed [Packages] digest stops", &cfg, L"bad.zip", true, L"bad.zip", L"12ab",
       PackageStop::kDigestMalformed, false},
      {"signed, zip_packge without zip_sha256 stops", &noDigest, L"", true, L"full.zip", L"",
       PackageStop::kDigestMissing, false},
      {"signed, passed over to a zip_packge without digest", &noDigest, L"other.zip", true, L"full.zip", L"",
       PackageStop::kDigestMissing, true},
      {"unsigned, zip_packge without zip_sha256 as before", &noDigest, L"", false, L"full.zip", L"",
       PackageStop::kNone, false},
  };
  for (const Case& c : cases) {
    const app::PackageChoice choice = app::ChoosePackage(c.typeName, *c.cfg, c.signedCfg);
    EXPECT_EQ(choice.name, c.name) << c.what;
    EXPECT_EQ(choice.digestText, c.digest) << c.what;
    EXPECT_EQ(choice.stop, c.stop) << c.what;
    EXPECT_EQ(choice.typeWithoutDigest, c.typeWithoutDigest) << c.what;
    EXPECT_EQ(choice.digest == app::DigestSetting::kPresent, c.stop == PackageStop::kNone && !c.digest.empty())
        << c.what;
  }
}

// The rule on its own, for what an INI value cannot carry and for lengths.
TEST(UpdateCfgTest, PlainPackageNames) {
  // 255 letters and the four characters of .zip make 259, the longest accepted length. The second
  // row adds one x to reach 260 and must be refused.
  const std::wstring longest = std::wstring(255, L'n') + L".zip";  // 259 characters
  // The limit counts UTF-16 units and not bytes: this character takes three bytes in UTF-8, yet as
  // many of them fit as Latin letters.
  const std::wstring longestChinese(app::kPackageNameMaxChars, L'澜');
  struct Case {
    const char* what;
    std::wstring name;
    bool plain;
  };
  // A character past U+FFFF takes two units, so 258 + 2 = 260 is refused and 257 + 2 = 259 passes.
  // The NUL row gives the length 7 explicitly, since the constructor would otherwise stop at the
  // NUL and test just the letter a. The lone surrogates are cast from numbers because a literal
  // cannot name them; half a pair has no valid UTF-8 form, while a complete pair is an ordinary
  // character.
  const Case cases[] = {
      {"259 characters", longest, true},
      {"260 characters", longest + L"x", false},
      {"259 Chinese characters", longestChinese, true},
      {"260 Chinese characters", longestChinese + L"澜", false},
      // A character past U+FFFF counts twice, as Windows counts it.
      {"258 characters and one past U+FFFF", std::wstring(258, L'n') + L"\U0001F600", false},
      {"257 characters and one past U+FFFF", std::wstring(257, L'n') + L"\U0001F600", true},
      {"empty", L"", false},
      {"a NUL", std::wstring(L"a\0b.zip", 7), false},
      {"line feed", L"a\nb.zip", false},
      {"unit separator", L"a\x1F.zip", false},
      {"DEL", L"a\x7F.zip", false},
      {"no-break space is no control character", L"a\u00A0b.zip", true},
      {"lone high surrogate", std::wstring(L"a") + static_cast<wchar_t>(0xD83D) + L".zip", false},
      {"lone low surrogate", std::wstring(L"a") + static_cast<wchar_t>(0xDE00) + L".zip", false},
      {"a pair", L"\U0001F600.zip", true},
      {"dot dot", L"..", false},
      {"dot dot and more", L"..a", true},
      {"slash", L"a/b", false},
      {"backslash", L"a\\b", false},
      {"space, plus, parentheses, tilde, percent, hash", L"a b+(1)~%#.zip", true},
  };
  for (const Case& c : cases) EXPECT_EQ(app::IsPlainPackageName(c.name), c.plain) << c.what;
}

// The two flags exclude each other and may both be false, which means there is nothing to ask
// about. The directory is found independently of them.
TEST(InstalledVersionTest, FlagsAndDirectory) {
  struct Case {
    const char* name;
    const wchar_t* uninstallString;
    const wchar_t* installedVersion;
    bool uninstallerExists;
    std::int32_t serverVersion;
    const wchar_t* directory;
    bool oldVersion;
    bool sameVersion;
  };
  // An installed version below the server's sets the old flag; an equal or higher one sets the
  // same flag, so 7 against 5 counts as the same. Neither is set without an uninstaller or with a
  // version that gives no number: last would read as 0 and must not pass for an old version. The
  // text 5.2 with a blank in front reads as 5. A bare uninstall.exe yields no directory but still
  // sets a flag, whereas an empty path sets none, even with the exists argument true.
  const Case cases[] = {
      {"older installed", L"D:\\x\\lanqi\\uninstall.exe", L"5", true, 6, L"D:\\x\\lanqi", true, false},
      {"same installed", L"D:\\x\\lanqi\\uninstall.exe", L"5", true, 5, L"D:\\x\\lanqi", false, true},
      {"newer installed", L"D:\\x\\lanqi\\uninstall.exe", L"7", true, 5, L"D:\\x\\lanqi", false, true},
      {"uninstaller deleted", L"D:\\x\\lanqi\\uninstall.exe", L"5", false, 6, L"D:\\x\\lanqi", false, false},
      {"version unreadable", L"D:\\x\\lanqi\\uninstall.exe", L"", true, 6, L"D:\\x\\lanqi", false, false},
      {"version not a number", L"D:\\x\\lanqi\\uninstall.exe", L"last", true, 6, L"D:\\x\\lanqi", false, false},
      {"version read as _wtoi", L"D:\\x\\lanqi\\uninstall.exe", L" 5.2", true, 6, L"D:\\x\\lanqi", true, false},
      {"no backslash", L"uninstall.exe", L"5", true, 6, L"", true, false},
      {"quoted, with spaces", L"\"C:\\Program Files (x86)\\lanqi\\uninstall.exe\"", L"5", true, 6,
       L"C:\\Program Files (x86)\\lanqi", true, false},
      {"unquoted, with spaces (earlier installers)", L"C:\\Program Files (x86)\\lanqi\\uninstall.exe", L"5", true, 6,
       L"C:\\Program Files (x86)\\lanqi", true, false},
      {"quoted, with an argument", L"\"D:\\x y\\uninstall.exe\" /S", L"5", true, 5, L"D:\\x y", false, true},
      {"only quotes", L"\"\"", L"5", true, 6, L"", false, false},
      {"no entry", L"", L"5", true, 6, L"", false, false},
  };
  for (const auto& c : cases) {
    const auto found = app::JudgeExistingInstall(c.uninstallString, c.installedVersion, c.uninstallerExists,
                                                 c.serverVersion);
    EXPECT_EQ(found.directory, c.directory) << c.name;
    EXPECT_EQ(found.oldVersionInstalled, c.oldVersion) << c.name;
    EXPECT_EQ(found.sameVersionInstalled, c.sameVersion) << c.name;
    const wchar_t* question = app::OverwriteQuestion(found);
    // Derived from the expected flags, so the table needs no column for the question. A null
    // pointer means that no question is asked.
    const wchar_t* expected = c.oldVersion    ? L"已安装旧版本，是否覆盖安装？"
                              : c.sameVersion ? L"已安装最新版本，是否覆盖安装？"
                                              : nullptr;
    // Both sides are turned into std::wstring so that the characters are compared and not the
    // addresses, with a placeholder where the pointer is null.
    EXPECT_EQ(question ? std::wstring(question) : L"<none>", expected ? std::wstring(expected) : L"<none>") << c.name;
  }
}

// The entry holds the quoted command now and an unquoted path from earlier
// installations: both name the same file.
TEST(InstalledVersionTest, UninstallerPathOfBothForms) {
  struct Case {
    const wchar_t* uninstallString;
    const wchar_t* path;
  };
  // In the quoted form the path ends at the closing quote and arguments such as /S are dropped; if
  // that quote is missing, the rest of the text is the path. In the unquoted form the whole
  // trimmed text is the path, since a blank may belong to it, as in Program Files. Nothing but
  // blanks gives an empty path.
  const Case cases[] = {
      {L"\"C:\\Program Files\\lanqi\\uninstall.exe\"", L"C:\\Program Files\\lanqi\\uninstall.exe"},
      {L"C:\\Program Files\\lanqi\\uninstall.exe", L"C:\\Program Files\\lanqi\\uninstall.exe"},
      {L"  \"D:\\x\\uninstall.exe\"  ", L"D:\\x\\uninstall.exe"},
      {L"\"D:\\x\\uninstall.exe\" /S", L"D:\\x\\uninstall.exe"},
      {L"D:\\x\\uninstall.exe \t", L"D:\\x\\uninstall.exe"},
      {L"\"D:\\unterminated\\uninstall.exe", L"D:\\unterminated\\uninstall.exe"},
      {L"", L""},
      {L"   ", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::UninstallerPath(c.uninstallString), c.path) << testing::PrintToString(std::wstring(c.uninstallString));
  }
}

// The directory of an earlier installation wins over the default, which is used only when the
// first argument is empty.
TEST(InstalledVersionTest, ProposedDirectory) {
  EXPECT_EQ(app::ProposedInstallDir(L"D:\\x\\lanqi", L"C:\\Program Files (x86)\\lanqi"), L"D:\\x\\lanqi");
  EXPECT_EQ(app::ProposedInstallDir(L"", L"C:\\Program Files (x86)\\lanqi"), L"C:\\Program Files (x86)\\lanqi");
}

}  // namespace
