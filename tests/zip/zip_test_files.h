// Where the ZIP tests find their archives: made at build time by
// make_zip_archives.py, or committed under zip_fixtures/. Windows builds reach
// the host's files through Wine's Z: drive.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zip_test {

inline std::string HostPath(const std::string& path) {
#ifdef _WIN32
  return "Z:" + path;
#else
  return path;
#endif
}

// A generated archive, e.g. "mixed.zip", or a file below src/ of the generator.
inline std::string Archive(const std::string& name) { return HostPath(std::string(LANQI_ZIP_ARCHIVES) + "/" + name); }
inline std::string Fixture(const std::string& name) { return HostPath(std::string(LANQI_ZIP_FIXTURES) + "/" + name); }

// path is UTF-8; "" when the file cannot be read.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zip_test
