#include "sys/user_files.h"

#include <windows.h>

#include <algorithm>

#include "sys/open_entry.h"
#include "sys/pinned_path.h"
#include "sys/profile_bytes.h"
#include "sys/profile_edit.h"
#include "sys/text_codec.h"

namespace sys {
namespace {

// version.ini and custom.ini are a few lines; anything past this is not one.
constexpr std::size_t kMaxProfileBytes = 1 << 20;

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Reads from the handle's position to the end; false past limit bytes.
bool ReadAll(HANDLE file, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file, buffer, sizeof(buffer), &read, nullptr)) return false;
    if (read == 0) return true;
    bytes.append(buffer, read);
    if (bytes.size() > limit) {
      ::SetLastError(ERROR_FILE_TOO_LARGE);
      return false;
    }
  }
}

std::wstring DecodedProfile(const std::string& bytes, ProfileEncoding& encoding) {
  const ProfileBytes profile = DetectProfileEncoding(bytes);
  encoding = profile.encoding;
  switch (profile.encoding) {
    case ProfileEncoding::kUtf8:
      return CodePageToWide(CP_UTF8, std::string(profile.body));
    case ProfileEncoding::kUtf16Le:
      return DecodeUtf16(profile.body, false);
    case ProfileEncoding::kUtf16Be:
      return DecodeUtf16(profile.body, true);
    case ProfileEncoding::kAnsi:
      break;
  }
  return CodePageToWide(CP_ACP, std::string(profile.body));
}

std::string EncodedProfile(const std::wstring& text, ProfileEncoding encoding) {
  switch (encoding) {
    case ProfileEncoding::kUtf8:
      return "\xEF\xBB\xBF" + WideToCodePage(CP_UTF8, text);
    case ProfileEncoding::kUtf16Le:
      return "\xFF\xFE" + EncodeUtf16(text, false);
    case ProfileEncoding::kUtf16Be:
      return "\xFE\xFF" + EncodeUtf16(text, true);
    case ProfileEncoding::kAnsi:
      break;
  }
  return WideToCodePage(CP_ACP, text);
}

}  // namespace

bool WriteUserFile(const std::wstring& path, std::string_view bytes, bool createFolders) {
  const PinnedPath pin(path, createFolders);
  const UniqueHandle file = pin.OpenForWriting(FILE_SHARE_READ, true);
  return file && WriteAll(file.get(), bytes);
}

bool CopyToUserFile(const std::wstring& source, const std::wstring& target) {
  // The source is read elevated too: a link there could copy a file the user
  // may not read into their own folder.
  const PinnedPath from(source, false);
  const OpenedEntry in = from.OpenEntry(GENERIC_READ, FILE_SHARE_READ);
  if (!in) return false;
  if (in.attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
    ::SetLastError(ERROR_CANT_ACCESS_FILE);
    return false;
  }
  std::string bytes;
  if (!ReadAll(in.handle.get(), SIZE_MAX, bytes)) return false;
  return WriteUserFile(target, bytes);
}

bool WriteUserProfileString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                            const wchar_t* value) {
  std::wstring text;
  if (section == nullptr || key == nullptr || value == nullptr || !SetProfileValue(text, section, key, value)) {
    ::SetLastError(ERROR_INVALID_PARAMETER);  // checked before a file is made
    return false;
  }
  const PinnedPath pin(path, true);
  // Nobody writes it while it is read, changed and written back.
  const OpenedEntry file = pin.OpenEntry(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
  if (!file) return false;
  const PinVerdict verdict = WriteTargetVerdict(file.attributes, file.links);
  if (verdict != PinVerdict::kAllowed) {
    ::SetLastError(ErrorForVerdict(verdict));
    return false;
  }
  std::string bytes;
  if (!ReadAll(file.handle.get(), kMaxProfileBytes, bytes)) return false;
  ProfileEncoding encoding = ProfileEncoding::kAnsi;
  text = DecodedProfile(bytes, encoding);
  SetProfileValue(text, section, key, value);
  const std::string changed = EncodedProfile(text, encoding);
  if (changed == bytes) return true;
  return ::SetFilePointerEx(file.handle.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) &&
         WriteAll(file.handle.get(), changed) && ::SetEndOfFile(file.handle.get());
}

bool DeleteUserFile(const std::wstring& path) {
  const PinnedPath pin(path, false);
  return pin.DeleteEntry(false);
}

}  // namespace sys
