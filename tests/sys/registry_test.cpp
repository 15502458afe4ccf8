/*
 * Tests the product's registry work by calling its writers and readers and then checking the
 * stored values with separate raw reads. Whether the Wow6432Node parent keys exist decides where
 * the product reads and writes, so cases switch those keys on and off with scoped holders. The
 * tests share one real machine hive and the global product names, so the fixture resets both, and
 * several loops clean up again between their cases. One test redirects the machine root to an
 * empty key to see what happens when no parent key is there.
 */
#include "sys/registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sys/handles.h"
#include "sys/module_file.h"
#include "sys/product_names.h"
#include "sys/version_text.h"
#include "tests/support/scoped_registry.h"

namespace {

using testing_support::DeleteRegistryTree;
using testing_support::ReadRegistryValue;
using testing_support::RegistryKeyExists;
using testing_support::RegistryValue;
using testing_support::ScopedRegistryKey;
using testing_support::ScopedRegistryValue;
using testing_support::StringBytes;

const std::wstring kUninstallWow64 = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kUninstallPlain = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kProductKey = L"\\{4C2E91B7-6A0D-4F58-B3E1-9D7A05C62F13}";
const std::wstring kEntryWow64 = kUninstallWow64 + kProductKey;
const std::wstring kEntryPlain = kUninstallPlain + kProductKey;
const std::wstring kRunWow64 = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kRunPlain = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kPersisted =
    L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Persisted";

// Copies the value's bytes as they lie in memory, little-endian on Windows, which is how REG_DWORD
// data is stored; 1 becomes 01 00 00 00 and compares equal to data read back.
std::vector<BYTE> DwordBytes(DWORD value) {
  const BYTE* begin = reinterpret_cast<const BYTE*>(&value);
  return std::vector<BYTE>(begin, begin + sizeof(value));
}

// Takes the last character for the terminator and drops it: 66 bytes give 33 characters less one,
// 32. The data must hold at least one character, since the subtraction would wrap on empty data.
std::wstring AsString(const RegistryValue& value) {
  return std::wstring(reinterpret_cast<const wchar_t*>(value.data.data()), value.data.size() / sizeof(wchar_t) - 1);
}

// A key that cannot be opened gives an empty list, the same as a key without values. Enumeration
// stops at the first result other than success, be it the end of the list or a name too long for
// the buffer.
std::vector<std::wstring> ValueNames(HKEY root, const std::wstring& key) {
  std::vector<std::wstring> names;
  sys::UniqueRegKey opened;
  if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.put()) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    // Reset on each round, because the call takes the buffer size here, terminator included, and
    // returns the name's length without it.
    DWORD length = 256;
    if (::RegEnumValueW(opened.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

// RegSetKeyValueW creates a missing key, which the lookup test relies on for its plain entry. A
// failed assertion here returns from this helper alone; the calling test goes on.
void SetValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const std::vector<BYTE>& bytes) {
  ASSERT_EQ(::RegSetKeyValueW(root, key.c_str(), name, type, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
}

// The product's entries are removed before and after each test; the
// Wow6432Node parent exists only while a case asks for it.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveEntries(); }
  void TearDown() override {
    RemoveEntries();
    g_oldProductNames.clear();
    SetProductNames(L"", L"");
  }
  static void RemoveEntries() {
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kEntryWow64);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kEntryPlain);
  }
  // A machine key made for one case, gone with what it created afterwards.
  static std::unique_ptr<ScopedRegistryKey> MachineKeyIf(bool wanted, const std::wstring& path) {
    return wanted ? std::make_unique<ScopedRegistryKey>(HKEY_LOCAL_MACHINE, path) : nullptr;
  }
};

// Points HKEY_LOCAL_MACHINE of this process at an empty key for a while.
class EmptyLocalMachine {
 public:
  EmptyLocalMachine() : scratch_(HKEY_CURRENT_USER, kScratch) {
    ::RegOpenKeyExW(HKEY_CURRENT_USER, kScratch, 0, KEY_ALL_ACCESS, key_.put());
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, key_.get());
  }
  // Passing null gives the process its normal root back. This body runs before the members are
  // destroyed, so the redirect has ended when the scratch key is removed.
  ~EmptyLocalMachine() { ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr); }

 private:
  static constexpr wchar_t kScratch[] = L"Software\\LanQiTests\\EmptyLocalMachine";
  // Declared before key_, so that the handle is closed first and the key it refers to is removed
  // after.
  ScopedRegistryKey scratch_;
  sys::UniqueRegKey key_;
};

// With the Wow6432Node parent present the entry goes there, without it to the plain path, and the
// other path must stay untouched. The second case leaves out the optional values, so the list of
// expected names shrinks with it.
TEST_F(RegistryTest, UninstallEntryValues) {
  struct Case {
    bool wow64Parent;
    const wchar_t* newName;
    const wchar_t* displayVersion;
    const wchar_t* versionText;
    unsigned long sizeKiB;
  };
  const Case cases[] = {
      {true, L"", L"3.1.0.1024", L"1024", 85 * 1024},     // AppSize 85 MiB
      {false, L"澜启股票专业版", L"", L"last", 0},  // no DisplayVersion, no EstimatedSize
  };
  const std::wstring installDir = L"C:\\Program Files (x86)\\QVRA";
  // Quoted, so that "C:\Program.exe" cannot stand in for it.
  const std::wstring uninstaller = L"\"" + installDir + L"\\uninstall.exe\"";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wow64Parent ? "Wow6432Node" : "plain");
    RemoveEntries();
    // Has to exist before the entry is written, since its presence selects the path; it goes at
    // the end of the round with the entry inside it.
    const auto parent = MachineKeyIf(c.wow64Parent, kUninstallWow64);
    SetProductNames(c.newName, L"");
    const std::wstring entry = c.wow64Parent ? kEntryWow64 : kEntryPlain;

    ASSERT_EQ(WriteUninstallEntry(installDir, c.displayVersion, c.versionText, L"setup_1234", c.sizeKiB), 1);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, c.wow64Parent ? kEntryPlain : kEntryWow64));

    struct Expected {
      const wchar_t* name;
      DWORD type;
      std::vector<BYTE> bytes;
    };
    std::vector<Expected> expected = {
        {L"DisplayName", REG_SZ, StringBytes(g_productName)},
        {L"DisplayIcon", REG_SZ, StringBytes(uninstaller)},
    };
    if (*c.displayVersion) expected.push_back({L"DisplayVersion", REG_SZ, StringBytes(c.displayVersion)});
    // 87040 is 85 * 1024 from the first case, the one case with a size; another size in the table
    // would need its own expected value.
    if (c.sizeKiB) expected.push_back({L"EstimatedSize", REG_DWORD, DwordBytes(87040)});
    expected.push_back({L"UninstallString", REG_SZ, StringBytes(uninstaller)});
    expected.push_back({L"Publisher", REG_SZ, StringBytes(L"澄远")});
    expected.push_back({L"OriProductID", REG_DWORD, DwordBytes(2100)});
    expected.push_back({L"PublishVersion", REG_SZ, {}});  // checked below
    expected.push_back({L"InstallFileName", REG_SZ, StringBytes(L"setup_1234")});

    std::vector<std::wstring> names;
    for (const auto& e : expected) {
      names.push_back(e.name);
      const auto value = ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, e.name);
      ASSERT_TRUE(value) << testing::PrintToString(std::wstring(e.name));
      EXPECT_EQ(value->type, e.type) << testing::PrintToString(std::wstring(e.name));
      if (!e.bytes.empty()) {
        EXPECT_EQ(value->data, e.bytes) << testing::PrintToString(std::wstring(e.name));
      }
    }
    std::vector<std::wstring> stored = ValueNames(HKEY_LOCAL_MACHINE, entry);
    std::sort(stored.begin(), stored.end());  // Wine lists values sorted, not in write order
    std::sort(names.begin(), names.end());
    EXPECT_EQ(stored, names);  // nothing else

    // The stored text is 16 bytes written as 32 uppercase hex digits. The readers below return it
    // once as stored and once turned back into the version text, so both directions are checked
    // against one entry.
    const std::wstring scrambled = AsString(*ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, L"PublishVersion"));
    EXPECT_EQ(scrambled.size(), 32u);
    EXPECT_EQ(scrambled.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);
    EXPECT_EQ(GetInstalledPublishVersion(), scrambled);
    EXPECT_EQ(GetInstalledVersion(), c.versionText);
    std::wstring uninstallString;
    EXPECT_TRUE(GetInstalledUninstallString(uninstallString));
    EXPECT_EQ(uninstallString, uninstaller);
  }
}

// The second install passes no display version and a size of 0, which leave those values
// unwritten. Finding them afterwards therefore shows that the old key was reused, while
// UninstallString and the version are overwritten in both cases.
TEST_F(RegistryTest, ReinstallReplacesTheEntry) {
  struct Case {
    const char* name;
    bool keyWithSubKey;      // such a key cannot be deleted and is reused
    bool oldVersionSurvives;
  };
  const Case cases[] = {{"deletable", false, false}, {"with sub-key", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveEntries();
    ASSERT_EQ(WriteUninstallEntry(L"C:\\old", L"3.0", L"900", L"setup_1000", 1024), 1);
    SetValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"Stale", REG_SZ, StringBytes(L"x"));
    std::optional<ScopedRegistryKey> subKey;
    if (c.keyWithSubKey) subKey.emplace(HKEY_LOCAL_MACHINE, kEntryPlain + L"\\Sub");

    ASSERT_EQ(WriteUninstallEntry(L"C:\\new", L"", L"1024", L"setup_2100", 0), 1);
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"DisplayVersion").has_value(), c.oldVersionSurvives);
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"EstimatedSize").has_value(), c.oldVersionSurvives);
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"Stale").has_value(), c.oldVersionSurvives);
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"UninstallString")->data,
              StringBytes(L"\"C:\\new\\uninstall.exe\""));
    EXPECT_EQ(GetInstalledVersion(), L"1024");
  }
}

// The limit is 16 bytes of text: sixteen characters still round-trip, seventeen give an empty
// PublishVersion, yet the write itself reports 1 in every case.
TEST_F(RegistryTest, VersionTextLimits) {
  struct Case {
    const wchar_t* version;
    bool stored;
  };
  const Case cases[] = {
      {L"1024", true},
      {L"123456789012345", true},
      {L"1234567890123456", true},    // 16 bytes, no terminator
      {L"12345678901234567", false},  // 17 bytes: empty PublishVersion
      {L"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.version)));
    ASSERT_EQ(WriteUninstallEntry(L"C:\\d", L"", c.version, L"setup", 0), 1);
    const auto value = ReadRegistryValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"PublishVersion");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->data.size(), c.stored ? 66u : 2u);  // (32 + 1) x 2 bytes, or just the terminator
    EXPECT_EQ(GetInstalledVersion(), c.stored ? c.version : L"");
    // The two text functions keep the same limit by themselves, without the registry in between.
    EXPECT_EQ(DecryptVersionText(EncryptVersionText(c.version)), c.stored ? c.version : L"");
  }
  // Stored text that is not hex digits reads as no version.
  for (const wchar_t* stored : {L"B71B3215D05A50F7F3E7E91AA17A44C", L"ZZ", L"B71B3215D05A50F7F3E7E91AA17A44C1FF"}) {
    // Of the three strings one has 31 digits, one holds letters outside hex and one has 34 digits,
    // so wrong length and wrong characters are both covered.
    SetValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"PublishVersion", REG_SZ, StringBytes(stored));
    EXPECT_EQ(GetInstalledVersion(), L"") << testing::PrintToString(std::wstring(stored));
  }
}

// A Wow6432Node value that is empty or not a string counts as missing and the plain key is asked
// next. REG_EXPAND_SZ in the plain entry shows that this type is accepted besides REG_SZ.
TEST_F(RegistryTest, LookupsPreferWow6432NodeAndFallBackToPlain) {
  struct Case {
    const char* name;
    std::optional<RegistryValue> wow64;
    std::optional<RegistryValue> plain;
    const wchar_t* expected;
  };
  const RegistryValue a = {REG_SZ, StringBytes(L"C:\\A\\uninstall.exe")};
  const RegistryValue b = {REG_EXPAND_SZ, StringBytes(L"C:\\B\\uninstall.exe")};
  const Case cases[] = {
      {"Wow6432Node only", a, std::nullopt, L"C:\\A\\uninstall.exe"},
      {"both", a, b, L"C:\\A\\uninstall.exe"},
      {"plain only", std::nullopt, b, L"C:\\B\\uninstall.exe"},
      {"Wow6432Node empty", RegistryValue{REG_SZ, StringBytes(L"")}, b, L"C:\\B\\uninstall.exe"},
      {"Wow6432Node not a string", RegistryValue{REG_DWORD, DwordBytes(7)}, b, L"C:\\B\\uninstall.exe"},
      {"neither", std::nullopt, std::nullopt, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveEntries();
    const auto wow64Entry = MachineKeyIf(c.wow64.has_value(), kEntryWow64);
    if (c.wow64) SetValue(HKEY_LOCAL_MACHINE, kEntryWow64, L"UninstallString", c.wow64->type, c.wow64->data);
    if (c.plain) SetValue(HKEY_LOCAL_MACHINE, kEntryPlain, L"UninstallString", c.plain->type, c.plain->data);
    // Filled beforehand to prove that a failed lookup empties the string rather than leaving the
    // caller's old text in it.
    std::wstring found = L"stale";
    EXPECT_EQ(GetInstalledUninstallString(found), *c.expected != L'\0');
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(GetInstalledPublishVersion(), L"");
    EXPECT_EQ(GetInstalledVersion(), L"");
  }
}

TEST_F(RegistryTest, AutoStartValue) {
  // If this key existed already, the plain round below could not select the plain path.
  ASSERT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kRunWow64));  // as in a 64-bit Wine prefix
  const ScopedRegistryValue plainValue(HKEY_LOCAL_MACHINE, kRunPlain, L"LanQiLite_Starter");
  // The Wow6432Node round comes first: a value written by the plain round would stay in the plain
  // key and fail the check that the other key holds none.
  for (bool wow64Key : {true, false}) {
    SCOPED_TRACE(wow64Key ? "Wow6432Node" : "plain");
    const auto wow64Run = MachineKeyIf(wow64Key, kRunWow64);
    const std::wstring used = wow64Key ? kRunWow64 : kRunPlain;
    const std::wstring other = wow64Key ? kRunPlain : kRunWow64;

    SetAutoStart(L"C:\\Program Files (x86)\\QVRA");
    SetAutoStart(L"D:\\澜启");  // replaces the first
    const auto value = ReadRegistryValue(HKEY_LOCAL_MACHINE, used, L"LanQiLite_Starter");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(value->data, StringBytes(L"\"D:\\澜启\\bin\\lanqi.exe\""));
    EXPECT_FALSE(ReadRegistryValue(HKEY_LOCAL_MACHINE, other, L"LanQiLite_Starter"));
  }
}

TEST_F(RegistryTest, CompatibilityMarkOnlyUnderAnExistingKey) {
  ASSERT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kPersisted));
  EXPECT_FALSE(MarkPcaPersisted());
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kPersisted));

  const ScopedRegistryKey persisted(HKEY_CURRENT_USER, kPersisted);
  EXPECT_TRUE(MarkPcaPersisted());
  const auto value = ReadRegistryValue(HKEY_CURRENT_USER, kPersisted, GetOwnModulePath());
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value->data, DwordBytes(1));
}

TEST_F(RegistryTest, NothingWithoutParentKeys) {
  const EmptyLocalMachine emptyMachine;
  EXPECT_EQ(WriteUninstallEntry(L"C:\\d", L"1.0", L"1", L"setup", 1), 0);
  SetAutoStart(L"C:\\d");
  std::wstring found;
  EXPECT_FALSE(GetInstalledUninstallString(found));
  // SetAutoStart returns nothing, so its effect is checked here: SOFTWARE still cannot be opened,
  // which means neither writer made the missing parents. It also shows that the override was in
  // force.
  sys::UniqueRegKey anything;
  EXPECT_NE(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, anything.put()), ERROR_SUCCESS);
}

}  // namespace
