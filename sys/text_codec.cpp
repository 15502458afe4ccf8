#include "sys/text_codec.h"

#include <windows.h>

std::string WideToGbk(const wchar_t* text) {
  if (text == nullptr) return std::string();
  const int size = ::WideCharToMultiByte(936, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string result(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(936, 0, text, -1, result.data(), size, nullptr, nullptr);
  result.resize(static_cast<std::size_t>(size) - 1);  // drop the terminator
  return result;
}
