// Reading a shortcut file back through the shell link object.
#pragma once

#include <optional>
#include <string>

namespace testing_support {

struct ShortcutInfo {
  std::wstring target;
  std::wstring workingDirectory;
  std::wstring arguments;
  std::wstring icon;  // "" when none was set
  int iconIndex = 0;
  int showCommand = 0;
};

// Nothing when the file cannot be loaded as a shortcut.
std::optional<ShortcutInfo> ReadShortcut(const std::wstring& path);

}  // namespace testing_support
