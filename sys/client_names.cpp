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
    if (c != L'.' && !std::iswspace(c)) onlyDotsAndSpace = false;
  }
  return !onlyDotsAndSpace;
}

std::vector<std::wstring> SplitClientNames(const std::wstring& text) {
  std::vector<std::wstring> names;
  std::size_t begin = 0;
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
