// Saves what a window shows on the screen as a PNG file: pictures of the
// skinned windows for tests and support.
#pragma once

#include <windows.h>

#include <string>

namespace kit {

// The window's rectangle as the screen shows it; false when it cannot be
// captured or written.
bool SaveWindowPng(HWND hwnd, const std::wstring& path);

}  // namespace kit
