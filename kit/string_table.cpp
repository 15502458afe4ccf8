/*
 * Parses the string file into a local map that replaces the held one only after the last entry
 * proved good, so a failed load leaves lookups as they were.
 */
#include "kit/string_table.h"

#include "kit/attributes.h"
#include "kit/markup.h"

namespace kit {

bool StringTable::Load(SkinSource& skin, std::wstring_view file, std::wstring* error) {
  const std::wstring path = attr::NormalizeSkinPath(file);
  auto fail = [&](const std::wstring& what) {
    if (error != nullptr) *error = path + L": " + what;
    return false;
  };
  const auto bytes = skin.Read(path);
  if (!bytes) return fail(L"file not found");
  const MarkupResult doc = ParseMarkup(*bytes);
  if (!doc.ok) return fail(std::to_wstring(doc.error_line) + L": " + doc.error);
  std::map<std::wstring, std::wstring, std::less<>> texts;
  for (const MarkupNode& node : doc.root.children) {
    const std::wstring* id = node.Attribute(L"id");
    if (node.name != L"String" || id == nullptr || id->empty()) {
      return fail(std::to_wstring(node.line) + L": expected <String id=...>");
    }
    const std::wstring* value = node.Attribute(L"value");
    // A value attribute wins over the element's text, even when empty, and is not trimmed here. A
    // repeated id keeps its last text.
    texts[*id] = value != nullptr ? *value : attr::TrimBlanks(node.text);
  }
  texts_ = std::move(texts);
  return true;
}

// The pointer leads into the map and does not outlast the next successful Load.
const std::wstring* StringTable::Find(std::wstring_view id) const {
  const auto it = texts_.find(id);
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace kit
