// DecodeNarrow on Windows, by the system's code pages.
#include "net/utf8_text.h"
#include "sys/text_codec.h"
#include "tools/publish/cfg_text.h"

namespace publish {

std::wstring DecodeNarrow(std::string_view bytes, NarrowEncoding encoding) {
  const std::string text(bytes);
  return encoding == NarrowEncoding::kUtf8 ? net::WideFromUtf8(text) : GbkToWide(text);
}

}  // namespace publish
