// The client's display name and former names, taken from update.cfg at
// start-up and used for shortcut files, the start-menu group and the
// uninstall entry.
#pragma once

#include <string>
#include <vector>

// The fixed title; shortcuts under it are always cleaned up.
inline constexpr wchar_t kProductTitle[] = L"澜启股票";

// Display name N; kProductTitle until SetProductNames gives another.
extern std::wstring g_productName;
// Earlier names O1, O2, ... in their order.
extern std::vector<std::wstring> g_oldProductNames;

// g_productName = newName, or kProductTitle when empty; the non-empty pieces
// of oldNames split at "|" are appended to g_oldProductNames. A name that
// cannot stand as a group's file name (sys/client_names.h IsUsableGroupName:
// also no device name such as "CON", no "~") is logged and left out:
// kProductTitle instead of such a newName, nothing for such an old name.
void SetProductNames(const std::wstring& newName, const std::wstring& oldNames);
