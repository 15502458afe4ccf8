// What the finishing step writes for the client: productid.xml byte for
// byte, the keys of custom.ini and the uninstall entry's size. version.ini is
// written by WriteCurrentVersion (sys/fs_helpers.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// productid.xml: ASCII declared as GB2312, no byte-order mark, CR LF between
// lines, one space at the end of every line, no line break after the last.
std::string ProductIdFileBytes(std::int32_t productId);

struct IniValue {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* value;
};

// custom.ini's [QuickLink] keys, in the order they are written: "1" or "0".
// The taskbar counts only where pinning is offered.
std::vector<IniValue> CustomIniValues(bool desktop, bool startMenu, bool taskbarSupported, bool taskbarSelected);

// EstimatedSize of the uninstall entry: AppSize megabytes in KiB, truncated;
// sizes beyond 32 bits give the largest value.
std::uint32_t EstimatedSizeKiB(float appSize);

}  // namespace app
