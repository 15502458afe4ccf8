// A fresh folder under %TEMP% for one test, removed with everything in it.
#pragma once

#include <string>

namespace testing_support {

class WinTempDir {
 public:
  WinTempDir();
  ~WinTempDir();
  WinTempDir(const WinTempDir&) = delete;
  WinTempDir& operator=(const WinTempDir&) = delete;

  // Without trailing backslash.
  const std::wstring& path() const { return path_; }
  std::wstring Child(const std::wstring& relative) const { return path_ + L"\\" + relative; }

 private:
  std::wstring path_;
};

// Whole-file helpers for assertions.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);
bool ReadWholeFile(const std::wstring& path, std::string& bytes);
bool PathExists(const std::wstring& path);
// Clears read-only and similar bits, so cleanup can delete.
void MakeTreeWritable(const std::wstring& path);

}  // namespace testing_support
