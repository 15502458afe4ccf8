// A client folder as the entries of its package: every folder as "dir/"
// (empty ones too) and every file, named as the installer will place them,
// in the byte order of their UTF-8 names. That order puts a folder before
// what it holds and is the same however the file system lists them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace publish {

struct TreeEntry {
  std::string name;  // "bin/lanqi.exe", "userdata/"
  std::string path;  // where the tool reads the file
  std::uint64_t size = 0;
  bool IsFolder() const { return !name.empty() && name.back() == '/'; }
};

struct ClientTree {
  std::vector<TreeEntry> entries;
  std::uint64_t unpacked = 0;  // the files' bytes
  std::size_t files = 0;
  std::size_t folders = 0;
};

// False, error set, for anything but files and folders (a link, a device, a
// pipe), a name the installer would not extract as it is (zip_name_check.h),
// two names Windows takes for one (ASCII letters in another case), a file
// or a count of entries the package cannot hold without ZIP64.
bool ReadClientTree(const std::string& root, ClientTree& tree, std::string& error);

// Whether an entry name is the client program, bin\lanqi.exe, as the
// installer places it (any case, either separator).
bool IsClientProgram(const std::string& entryName);

}  // namespace publish
