// The per-user places of this process, found once: the user's profile and
// the roots below which writes and deletions go through held, checked
// folders (sys/pinned_path.h).
#pragma once

#include <string>

#include "sys/pinned_path_rule.h"

namespace sys {

// The profile folder and the roaming and local application data, the
// temporary folder, the desktops, start menus and programs folders (the
// user's and the common ones) and Quick Launch that exist when first asked,
// each in its long and its short form.
const UserPlaces& ProcessUserPlaces();

// The root path lies in: the longest of them that path lies below; "" when
// none.
std::wstring UserRootOf(const std::wstring& path);
// True when folder (without trailing separator) is one of those roots itself.
bool IsUserRoot(const std::wstring& folder);

}  // namespace sys
