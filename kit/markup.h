// A small XML parser for the skin's layout files: elements, attributes in
// their order, text, comments, processing instructions, the five named
// entities and numeric character references. UTF-8 in, wide text out. Errors
// carry the line where they were found; no input makes it crash or loop.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

struct MarkupNode {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> attributes;  // in document order
  std::vector<MarkupNode> children;
  std::wstring text;  // the element's own text, pieces joined, entities resolved
  int line = 0;       // line of the start tag, from 1

  // Value of the named attribute, or null.
  const std::wstring* Attribute(std::wstring_view attribute) const;
};

struct MarkupResult {
  bool ok = false;
  MarkupNode root;
  std::wstring error;  // what went wrong, when !ok
  int error_line = 0;
};

// Elements may nest this deep; deeper documents are refused.
constexpr int kMaxMarkupDepth = 128;

MarkupResult ParseMarkup(std::string_view utf8);

}  // namespace kit
