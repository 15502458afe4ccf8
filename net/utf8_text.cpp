/*
 * Converts text with the usual two Windows calls, one to measure and one to fill; empty input or a
 * failed measurement gives an empty string.
 */
#include "net/utf8_text.h"

#include <windows.h>

namespace net {
namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
  if (text.empty()) return std::wstring();
  // The explicit length means no terminator is counted and embedded nulls are kept.
  const int size = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

std::string Utf8FromWide(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return std::string();
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // With length -1 the size includes the terminator, so 1 means no text, and the resize below
  // drops that extra byte.
  if (size <= 1) return std::string();
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(size) - 1);
  return narrow;
}

std::wstring WideFromUtf8(const std::string& text) { return ToWide(CP_UTF8, text); }

std::wstring WideFromAnsi(const std::string& text) { return ToWide(CP_ACP, text); }

}  // namespace net
