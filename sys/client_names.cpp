/*
 * Decides whether configured names may serve as file or folder names, and splits and cleans such
 * text. The checks build on each other: a group name must pass the client name test, must not be a
 * device name and must hold no tilde. All of them work on the string alone and keep no state.
 */
#include "sys/client_names.h"

#include <cwctype>
#include <string_view>

namespace sys {
namespace {

bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

bool IsReservedInFileNames(wchar_t c) { return std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos; }

}  // namespace

bool IsUsableClientName(const std::wstring& name) {
  // Windows drops trailing dots and spaces, so "..." or ". ." would also name
  // the parent folder: nothing but dots and white space is refused.
  bool onlyDotsAndSpace = true;
  for (const wchar_t c : name) {
    if (IsControl(c) || IsReservedInFileNames(c)) return false;
    // An empty name never gets here, so the flag stays true and the name is refused.
    if (c != L'.' && !std::iswspace(c)) onlyDotsAndSpace = false;
  }
  return !onlyDotsAndSpace;
}

bool IsReservedDeviceName(const std::wstring& name) {
  // The device part ends at the first dot; trailing spaces do not count.
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) c = static_cast<wchar_t>(std::towupper(c));
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (base == device) return true;
  }
  // Exactly four characters are needed: "com1.txt" is cut to "COM1" and goes on to the digit test,
  // while "COM10" has five and is an ordinary name.
  if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0)) return false;
  const wchar_t digit = base[3];
  return (digit >= L'1' && digit <= L'9') || digit == L'\u00b9' || digit == L'\u00b2' || digit == L'\u00b3';
}

bool IsUsableGroupName(const std::wstring& name) {
  return IsUsableClientName(name) && !IsReservedDeviceName(name) && name.find(L'~') == std::wstring::npos;
}

std::vector<std::wstring> SplitClientNames(const std::wstring& text) {
  std::vector<std::wstring> names;
  std::size_t begin = 0;
  // begin may equal the size, which gives one last empty piece that is dropped. For "a||b" it goes
  // 0, 2, 3, 5 and yields "a" and "b".
  while (begin <= text.size()) {
    std::size_t end = text.find(L'|', begin);
    if (end == std::wstring::npos) end = text.size();
    if (end > begin) names.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return names;
}

std::wstring PrintableName(const std::wstring& name) {
  std::wstring printable = name;
  for (wchar_t& c : printable) {
    if (IsControl(c)) c = L'?';
  }
  return printable;
}

}  // namespace sys
