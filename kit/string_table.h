// The skin's string table ("string_bundle.xml"): texts by id.
//   <StringTable>
//     <String id="IDR_INSTALL_LICENSE_CONTENT">text, blank lines kept</String>
//   </StringTable>
// Surrounding blanks and line breaks of each text are dropped, those inside kept.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "kit/skin_source.h"

namespace kit {

class StringTable {
 public:
  // Reads the table; on failure keeps what it held and describes the fault.
  bool Load(SkinSource& skin, std::wstring_view file, std::wstring* error);
  // The text stored under id, or null.
  const std::wstring* Find(std::wstring_view id) const;
  size_t size() const { return texts_.size(); }

 private:
  std::map<std::wstring, std::wstring, std::less<>> texts_;
};

}  // namespace kit
