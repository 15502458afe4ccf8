#include "tests/support/scoped_registry.h"

#include "sys/handles.h"

namespace testing_support {

std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
  sys::UniqueRegKey opened;
  if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.put()) != ERROR_SUCCESS) return std::nullopt;
  RegistryValue value;
  DWORD bytes = 0;
  // Without a buffer the query only reports type and size; the second query fills the buffer and
  // sets bytes to the length it stored.
  if (::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &value.type, nullptr, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(bytes);
  if (::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &value.type, value.data.data(), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(bytes);
  return value;
}

std::vector<BYTE> StringBytes(const std::wstring& text) {
  const BYTE* begin = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(begin, begin + (text.size() + 1) * sizeof(wchar_t));
}

bool RegistryKeyExists(HKEY root, const std::wstring& key) {
  sys::UniqueRegKey opened;
  return ::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.put()) == ERROR_SUCCESS;
}

void DeleteRegistryTree(HKEY root, const std::wstring& key) {
  ::RegDeleteTreeW(root, key.c_str());
  ::RegDeleteKeyW(root, key.c_str());
}

ScopedRegistryKey::ScopedRegistryKey(HKEY root, const std::wstring& path) : root_(root) {
  for (std::size_t end = 0; end != std::wstring::npos;) {
    // For Software\A\B the prefixes are Software, Software\A and the whole path, the last when
    // find returns npos. If only Software exists, createdTop_ becomes Software\A, and deleting
    // that removes B too.
    end = path.find(L'\\', end + 1);
    const std::wstring prefix = path.substr(0, end);
    if (RegistryKeyExists(root, prefix)) continue;
    sys::UniqueRegKey created;
    if (::RegCreateKeyExW(root, prefix.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr,
                          created.put(), nullptr) != ERROR_SUCCESS) {
      break;
    }
    if (createdTop_.empty()) createdTop_ = prefix;
  }
}

ScopedRegistryKey::~ScopedRegistryKey() {
  if (!createdTop_.empty()) DeleteRegistryTree(root_, createdTop_);
}

// Members are initialised in declaration order, so the old value is read before keyGuard_ creates
// the key. On destruction the body restores the value first, then keyGuard_ deletes the keys it
// created.
ScopedRegistryValue::ScopedRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name)
    : root_(root), key_(key), name_(name), saved_(ReadRegistryValue(root, key, name)), keyGuard_(root, key) {}

ScopedRegistryValue::~ScopedRegistryValue() {
  sys::UniqueRegKey opened;
  if (::RegOpenKeyExW(root_, key_.c_str(), 0, KEY_SET_VALUE, opened.put()) != ERROR_SUCCESS) return;
  if (saved_) {
    ::RegSetValueExW(opened.get(), name_.c_str(), 0, saved_->type, saved_->data.data(),
                     static_cast<DWORD>(saved_->data.size()));
  } else {
    ::RegDeleteValueW(opened.get(), name_.c_str());
  }
}

void ScopedRegistryValue::SetString(const std::wstring& text) {
  const std::vector<BYTE> bytes = StringBytes(text);
  ::RegSetKeyValueW(root_, key_.c_str(), name_.c_str(), REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void ScopedRegistryValue::SetDword(DWORD value) {
  ::RegSetKeyValueW(root_, key_.c_str(), name_.c_str(), REG_DWORD, &value, sizeof(value));
}

void ScopedRegistryValue::Delete() { ::RegDeleteKeyValueW(root_, key_.c_str(), name_.c_str()); }

ScopedWineVersion::ScopedWineVersion(const std::wstring& exeName, const std::wstring& version)
    : value_(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\" + exeName, L"Version") {
  value_.SetString(version);
}

}  // namespace testing_support
