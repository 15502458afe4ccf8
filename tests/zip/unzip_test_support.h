// Helpers of the UnZipSomeFileEX tests: paths of the test archives as wide
// text, the log written during one extraction, file attributes and times.
#pragma once

#include <windows.h>

#include <string>

#include "zip/unzip_package.h"
#include "sys/log_file.h"
#include "tests/zip/zip_test_files.h"
#include "tests/support/win_temp_dir.h"

namespace zip_test {

inline std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
inline std::wstring ArchiveW(const std::string& name) { return Wide(Archive(name)); }

inline std::string ReadLog() {
  std::string bytes;
  testing_support::ReadWholeFile(GetLogFilePath(), bytes);
  return bytes;
}

// Runs UnZipSomeFileEX and keeps the log lines it wrote.
struct Extraction {
  int result = -1;
  std::string log;
};
inline Extraction Extract(const std::wstring& archive, const std::wstring& target) {
  const std::size_t before = ReadLog().size();
  Extraction run;
  run.result = UnZipSomeFileEX(archive, target);
  run.log = ReadLog().substr(before);
  return run;
}

inline DWORD Attributes(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

inline std::string Contents(const std::wstring& path) {
  std::string bytes;
  if (!testing_support::ReadWholeFile(path, bytes)) return "<missing>";
  return bytes;
}

}  // namespace zip_test
