#include "zip/zip_name_check.h"

#include <string>

#include "zip/zip_names.h"

namespace zip {
namespace {

// Characters no Windows file name holds ("/" separates the parts here).
bool ForbiddenOnWindows(char16_t c) {
  return c < 0x20 || std::u16string_view(u"<>:\"\\|?*").find(c) != std::u16string_view::npos;
}

// Windows drops a final dot or space, so such a part would name another file.
const char* PartProblem(std::u16string_view part) {
  if (part.empty() || part == u"." || part == u"..") return "has an empty, \".\" or \"..\" part";
  for (const char16_t c : part) {
    if (ForbiddenOnWindows(c)) return "holds a character Windows file names cannot (control, <>:\"\\|?*)";
  }
  if (part.back() == u'.' || part.back() == u' ') return "has a part ending in a dot or space, which Windows drops";
  return nullptr;
}

}  // namespace

const char* EntryNameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  const std::u16string decoded = DecodeName(std::string(name));
  // DecodeName stops at a NUL and stands U+FFFD for bytes that are no UTF-8.
  if (name.find('\0') != std::string_view::npos || decoded.find(u'\xfffd') != std::u16string::npos) {
    return "is not UTF-8 (or holds U+FFFD)";
  }
  // The installer's own rules, as it applies them to every entry.
  if (decoded.size() > kMaxPathChars) return "is longer than the installer's 259 characters";
  if (MakeSafeName(decoded) != decoded) return "starts with what the installer cuts off (a drive, a separator, \"..\")";
  if (!StaysInsideBase(decoded)) return "leaves the install directory";
  std::u16string_view rest(decoded);
  if (rest.back() == u'/') rest.remove_suffix(1);
  while (true) {
    const std::size_t slash = rest.find(u'/');
    if (const char* problem = PartProblem(rest.substr(0, slash))) return problem;
    if (slash == std::u16string_view::npos) return nullptr;
    rest.remove_prefix(slash + 1);
  }
}

}  // namespace zip
