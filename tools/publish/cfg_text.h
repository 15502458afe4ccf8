// update.cfg's bytes as the installer decodes them (app/profile_file.cpp):
// UTF-8 or UTF-16 by the byte-order mark; without one, in the ANSI code
// page of the installer's users, 936.
#pragma once

#include <string>
#include <string_view>

#include "app/profile_text.h"

namespace publish {

app::ProfileText CfgProfile(std::string_view bytes);

// The system's part (cfg_text_iconv.cpp, cfg_text_win.cpp): bytes that are
// no text in the encoding become U+FFFD.
enum class NarrowEncoding { kUtf8, kCodePage936 };
std::wstring DecodeNarrow(std::string_view bytes, NarrowEncoding encoding);

}  // namespace publish
