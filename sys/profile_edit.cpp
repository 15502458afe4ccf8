#include "sys/profile_edit.h"

#include <cstddef>
#include <vector>

namespace sys {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A; }

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool FitsALine(std::wstring_view text) {
  return text.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring_view::npos;
}

bool IsPlainName(std::wstring_view name) { return !name.empty() && Trimmed(name) == name && FitsALine(name); }

// One line of the text: [begin, end) without its line end, next where the
// following line begins.
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

std::vector<Line> LinesOf(const std::wstring& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t feed = text.find(L'\n', at);
    const std::size_t next = feed == std::wstring::npos ? text.size() : feed + 1;
    std::size_t end = feed == std::wstring::npos ? text.size() : feed;
    if (end > at && text[end - 1] == L'\r') --end;
    lines.push_back(Line{at, end, next});
    at = next;
  }
  return lines;
}

// The section a header line opens; false for any other line.
bool HeaderName(std::wstring_view line, std::wstring_view& name) {
  line = Trimmed(line);
  if (line.empty() || line.front() != L'[') return false;
  const std::size_t close = line.rfind(L']');
  if (close == std::wstring_view::npos) return false;
  name = line.substr(1, close - 1);
  return true;
}

std::wstring_view KeyName(std::wstring_view line) { return Trimmed(line.substr(0, line.find(L'='))); }

}  // namespace

bool SetProfileValue(std::wstring& text, std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  if (!IsPlainName(section) || section.find(L']') != std::wstring_view::npos || !IsPlainName(key) ||
      key.find(L'=') != std::wstring_view::npos || key.front() == L'[' || !FitsALine(value)) {
    return false;
  }
  const std::wstring lineEnd = text.find(L"\r\n") != std::wstring::npos || text.find(L'\n') == std::wstring::npos
                                   ? std::wstring(L"\r\n")
                                   : std::wstring(L"\n");
  const std::wstring entry = std::wstring(key) + L"=" + std::wstring(value);
  const std::vector<Line> lines = LinesOf(text);
  const auto view = [&text](const Line& line) {
    return std::wstring_view(text).substr(line.begin, line.end - line.begin);
  };

  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    std::wstring_view name;
    if (HeaderName(view(lines[i]), name) && SameName(name, section)) break;
  }
  if (i == lines.size()) {
    if (!text.empty() && text.back() != L'\n') text += lineEnd;
    text += L"[" + std::wstring(section) + L"]" + lineEnd + entry + lineEnd;
    return true;
  }
  std::size_t lastFilled = i;  // the header, or the last line with text below it
  for (std::size_t j = i + 1; j < lines.size(); ++j) {
    const std::wstring_view line = view(lines[j]);
    std::wstring_view name;
    if (HeaderName(line, name)) break;
    if (Trimmed(line).empty()) continue;
    if (SameName(KeyName(line), key)) {
      text.replace(lines[j].begin, lines[j].end - lines[j].begin, entry);
      return true;
    }
    lastFilled = j;
  }
  const Line& after = lines[lastFilled];
  if (after.next == text.size() && (text.empty() || text.back() != L'\n')) {
    text += lineEnd + entry + lineEnd;
  } else {
    text.insert(after.next, entry + lineEnd);
  }
  return true;
}

}  // namespace sys
