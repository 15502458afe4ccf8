/*
 * Fills the two name globals from configured text, letting a name in only after
 * sys::IsUsableGroupName accepts it and logging the refused ones.
 */
#include "sys/product_names.h"

#include "sys/client_names.h"
#include "sys/public_function.h"

std::wstring g_productName = kProductTitle;
std::vector<std::wstring> g_oldProductNames;

namespace {

void LogRefused(const wchar_t* key, const std::wstring& name) {
  CPublicFunction::WriteLog(L"[SetProductNames] " + std::wstring(key) + L" refused, not a file name: \"" +
                            sys::PrintableName(name) + L"\"");
}

}  // namespace

void SetProductNames(const std::wstring& newName, const std::wstring& oldNames) {
  // Reset first, so an empty or refused newName leaves the fixed title and not a name from an
  // earlier call. The old names are not reset: a second call adds to them.
  g_productName = kProductTitle;
  if (!newName.empty()) {
    if (sys::IsUsableGroupName(newName)) {
      g_productName = newName;
    } else {
      LogRefused(L"NewName", newName);
    }
  }
  for (const std::wstring& oldName : sys::SplitClientNames(oldNames)) {
    if (sys::IsUsableGroupName(oldName)) {
      g_oldProductNames.push_back(oldName);
    } else {
      LogRefused(L"OldName", oldName);
    }
  }
}
