// Fixture files of the Windows kit tests, reached through Wine's Z: drive.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace kit_test {

inline std::string Fixture(const std::string& name) { return "Z:" LANQI_KIT_FIXTURES "/" + name; }

// "" when the file cannot be read.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kit_test
