// Registry changes a test makes and takes back when it ends.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// The value's type and raw bytes; nothing when the key or value is missing.
std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);
// The bytes of a REG_SZ value with its terminator.
std::vector<BYTE> StringBytes(const std::wstring& text);
bool RegistryKeyExists(HKEY root, const std::wstring& key);
// Deletes key with everything below it.
void DeleteRegistryTree(HKEY root, const std::wstring& key);

// Creates the missing keys of a path; deletes those (and what is below them)
// when destroyed.
class ScopedRegistryKey {
 public:
  ScopedRegistryKey(HKEY root, const std::wstring& path);
  ~ScopedRegistryKey();
  ScopedRegistryKey(const ScopedRegistryKey&) = delete;
  ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;

 private:
  HKEY root_;
  std::wstring createdTop_;  // the outermost key this object created
};

// Remembers a value (or its absence) and puts it back when destroyed; the key
// is created when missing and then removed again.
class ScopedRegistryValue {
 public:
  ScopedRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);
  ~ScopedRegistryValue();
  ScopedRegistryValue(const ScopedRegistryValue&) = delete;
  ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

  void SetString(const std::wstring& text);
  void SetDword(DWORD value);
  void Delete();

 private:
  HKEY root_;
  std::wstring key_;
  std::wstring name_;
  std::optional<RegistryValue> saved_;
  ScopedRegistryKey keyGuard_;
};

// Makes Wine report another Windows version ("win10", "win7", "vista", ...)
// to programs named exeName started while this object lives.
class ScopedWineVersion {
 public:
  ScopedWineVersion(const std::wstring& exeName, const std::wstring& version);

 private:
  ScopedRegistryValue value_;
};

}  // namespace testing_support
