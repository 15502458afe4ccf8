/*
 * Reads one named string from a file's version resource. The whole resource is copied into a local
 * block, the single translation entry in it picks the string table, and the value is copied out
 * before the block goes away. Each step that can fail has its own ERROR text, so callers must tell
 * those from real values.
 */
#include "sys/file_version.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr std::size_t kQueryPathChars = 512;

struct Translation {
  WORD language;
  WORD codePage;
};

}  // namespace

std::wstring GetFileVersionString(const std::wstring& file, const std::wstring& name) {
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
  if (size == 0) return L"ERROR1";
  std::vector<BYTE> block(size);
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return L"ERROR2";

  void* table = nullptr;
  UINT tableBytes = 0;
  if (!::VerQueryValueW(block.data(), L"\\VarfileInfo\\Translation", &table, &tableBytes) || table == nullptr) {
    return L"ERROR3";
  }
  // An entry is 4 bytes: a table of 4 gives 1 and passes, one of 8 gives 2 and is refused as
  // ambiguous.
  if (tableBytes / sizeof(Translation) != 1) return L"ERROR4";
  Translation translation;
  std::memcpy(&translation, table, sizeof(translation));

  wchar_t blockName[32];
  // Language 0x0409 with code page 0x04b0 gives "\StringFileInfo\040904b0\".
  std::swprintf(blockName, sizeof(blockName) / sizeof(blockName[0]), L"\\StringFileInfo\\%04x%04x\\",
                translation.language, translation.codePage);
  const std::wstring path = blockName + name;
  if (path.size() >= kQueryPathChars) return L"ERROR5";  // the query path is limited to 512 characters

  void* value = nullptr;
  UINT valueChars = 0;
  if (!::VerQueryValueW(block.data(), path.c_str(), &value, &valueChars) || value == nullptr) return L"ERROR6";
  // The resource belongs to any program that runs: read only the length it
  // declares, never past the block, and not past a terminator inside it.
  const auto* first = static_cast<const wchar_t*>(value);
  const std::size_t offset = static_cast<std::size_t>(static_cast<const BYTE*>(value) - block.data());
  const std::size_t roomChars = offset < block.size() ? (block.size() - offset) / sizeof(wchar_t) : 0;
  // With 20 bytes left in the block, a declared length of 40 is cut to 10 characters.
  const std::size_t chars = std::min<std::size_t>(valueChars, roomChars);
  std::wstring text(first, std::find(first, first + chars, L'\0'));
  std::replace(text.begin(), text.end(), L',', L'.');
  return text;
}
