#include "sys/text_codec.h"

#include <windows.h>

namespace {

std::string TerminatedToCodePage(UINT codePage, const wchar_t* text) {
  if (text == nullptr) return std::string();
  const int size = ::WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string result(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(codePage, 0, text, -1, result.data(), size, nullptr, nullptr);
  result.resize(static_cast<std::size_t>(size) - 1);  // drop the terminator
  return result;
}

}  // namespace

std::string WideToGbk(const wchar_t* text) { return TerminatedToCodePage(936, text); }

std::wstring GbkToWide(const std::string& text) { return CodePageToWide(936, text); }

std::string WideToThreadAcp(const std::wstring& text) { return TerminatedToCodePage(CP_THREAD_ACP, text.c_str()); }

std::wstring AcpToWide(const std::string& text) { return CodePageToWide(CP_ACP, text); }

std::string WideToCodePage(unsigned int codePage, const std::wstring& text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int size = ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string result(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

std::wstring CodePageToWide(unsigned int codePage, const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int size = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), size);
  return result;
}
