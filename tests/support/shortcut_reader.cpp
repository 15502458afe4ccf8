/*
 * Loads a shortcut file into a shell link object through IPersistFile and copies its fields out
 * one by one. The COM guard is declared first, so it is destroyed last, after both interface
 * pointers.
 */
#include "tests/support/shortcut_reader.h"

#include <windows.h>
#include <shlobj.h>

#include "sys/handles.h"

namespace testing_support {

std::optional<ShortcutInfo> ReadShortcut(const std::wstring& path) {
  const sys::ScopedCoInit com;
  sys::ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()))) {
    return std::nullopt;
  }
  sys::ComPtr<IPersistFile> file;
  if (FAILED(link.As(file)) || FAILED(file->Load(path.c_str(), STGM_READ))) return std::nullopt;
  ShortcutInfo info;
  wchar_t text[MAX_PATH] = {};
  link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
  info.target = text;
  // Emptied before each getter, so one that writes nothing yields an empty string, not the
  // previous field.
  text[0] = L'\0';
  link->GetWorkingDirectory(text, MAX_PATH);
  info.workingDirectory = text;
  text[0] = L'\0';
  link->GetArguments(text, MAX_PATH);
  info.arguments = text;
  text[0] = L'\0';
  link->GetIconLocation(text, MAX_PATH, &info.iconIndex);
  info.icon = text;
  link->GetShowCmd(&info.showCommand);
  return info;
}

}  // namespace testing_support
