// The update.cfg the tool publishes, written as the sample package's has
// always been: UTF-16LE with a byte-order mark (read the same in every ANSI
// code page), CRLF line ends. No Windows API.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace publish {

// What update.cfg says, as UTF-8 text.
struct CfgValues {
  std::uint32_t appSize = 1;      // [Update] AppSize, MiB
  std::uint32_t forceUpdate = 0;  // [Update] ForceUpdate
  std::string zipSha256;          // [Update] zip_sha256
  std::uint64_t serial = 1;       // [Update] Serial
  std::string expires;            // [Update] Expires, YYYY-MM-DD; "" leaves it out
  std::uint32_t version = 0;      // [Version] Version
  std::string verNo;              // [Version] VerNo
  std::string newName;            // [Version] NewName
  std::string oldName;            // [Version] OldName
  std::string zipPackage;         // [Version] zip_packge
  struct Package {
    std::string name;
    std::string sha256;
  };
  std::vector<Package> packages;  // [Packages] NAME=SHA256; none leaves the section out
};

std::string UpdateCfgBytes(const CfgValues& values);

// Whether the installer reads bytes as values (app::ReadUpdateCfg): false,
// error naming the first key it would read otherwise (a line break, quotes
// around a value, white space at its ends, a value past 259 characters, a
// package name with "=" or "[" ...).
bool ReadsBackAs(std::string_view bytes, const CfgValues& values, std::string& error);

}  // namespace publish
