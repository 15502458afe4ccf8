// DecodeNarrow on the host, by the C library's iconv.
#include <errno.h>
#include <iconv.h>

#include <memory>
#include <type_traits>

#include "tools/publish/cfg_text.h"

namespace publish {
namespace {

struct IconvClose {
  void operator()(void* descriptor) const { iconv_close(static_cast<iconv_t>(descriptor)); }
};
using UniqueIconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

}  // namespace

std::wstring DecodeNarrow(std::string_view bytes, NarrowEncoding encoding) {
  const iconv_t opened = iconv_open("WCHAR_T", encoding == NarrowEncoding::kUtf8 ? "UTF-8" : "CP936");
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::wstring();
  const UniqueIconv converter(opened);
  std::wstring text;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  wchar_t buffer[256];
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = sizeof(buffer);
    const std::size_t result = iconv(opened, &in, &inLeft, &out, &outLeft);
    text.append(buffer, static_cast<std::size_t>(reinterpret_cast<wchar_t*>(out) - buffer));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte that starts no character here, or a character cut off at the end.
      text.push_back(L'\xfffd');
      ++in;
      --inLeft;
    }
  }
  return text;
}

}  // namespace publish
