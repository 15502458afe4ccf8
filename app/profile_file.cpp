#include "app/profile_file.h"

#include <windows.h>

#include "net/utf8_text.h"
#include "sys/handles.h"
#include "sys/profile_bytes.h"

namespace app {
namespace {

// update.cfg and type.cfg are a few hundred bytes; anything past this is not one.
constexpr DWORD kMaxProfileBytes = 1 << 20;

std::string ReadSmallFile(const std::wstring& path) {
  sys::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  // The limit is tested before each read, so a longer file is cut, not refused. A read error ends
  // the loop as the end of the file does and keeps what came before.
  while (bytes.size() < kMaxProfileBytes && ::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  return bytes;
}

}  // namespace

ProfileText ReadProfileFile(const std::wstring& path) { return ProfileFromBytes(ReadSmallFile(path)); }

ProfileText ProfileFromBytes(const std::string& bytes) {
  const sys::ProfileBytes profile = sys::DetectProfileEncoding(bytes);
  const std::string body(profile.body);
  switch (profile.encoding) {
    case sys::ProfileEncoding::kUtf8:
      return ProfileText(net::WideFromUtf8(body));
    case sys::ProfileEncoding::kUtf16Le:
      return ProfileText(sys::DecodeUtf16(profile.body, false));
    case sys::ProfileEncoding::kUtf16Be:
      return ProfileText(sys::DecodeUtf16(profile.body, true));
    case sys::ProfileEncoding::kAnsi:
      break;
  }
  return ProfileText(net::WideFromAnsi(body));
}


// Any failure of the query counts as absent, a denied access included.
bool PathExistsOnDisk(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace app
