#include "sys/script_environment.h"

#include <algorithm>

namespace sys {
namespace {

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool NameBefore(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](wchar_t x, wchar_t y) { return AsciiUpper(x) < AsciiUpper(y); });
}

const EnvironmentEntry* Find(const std::vector<EnvironmentEntry>& entries, std::wstring_view name) {
  for (const EnvironmentEntry& entry : entries) {
    if (SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

bool Usable(const EnvironmentEntry& entry) {
  return !entry.name.empty() && !entry.value.empty() && entry.name.find_first_of(std::wstring(L"=\0", 2)) ==
                                                             std::wstring::npos &&
         entry.value.find(L'\0') == std::wstring::npos;
}

}  // namespace

std::wstring ExpandEntries(std::wstring_view text, const std::vector<EnvironmentEntry>& known) {
  std::wstring result;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = text.find(L'%', from);
    const std::size_t close = open == std::wstring_view::npos ? open : text.find(L'%', open + 1);
    if (close == std::wstring_view::npos) break;
    result.append(text.substr(from, open - from));
    const EnvironmentEntry* entry = Find(known, text.substr(open + 1, close - open - 1));
    if (entry != nullptr) {
      result.append(entry->value);
      from = close + 1;
    } else {
      // The closing "%" may open the next name.
      result.append(text.substr(open, close - open));
      from = close;
    }
  }
  result.append(text.substr(from));
  return result;
}

std::wstring ScriptEnvironmentBlock(const std::vector<EnvironmentEntry>& system,
                                    const std::vector<EnvironmentEntry>& machine) {
  // What expandable values may name: values that need no expansion themselves.
  std::vector<EnvironmentEntry> plain;
  for (const std::vector<EnvironmentEntry>* source : {&system, &machine}) {
    for (const EnvironmentEntry& entry : *source) {
      if (!entry.expand && Usable(entry) && Find(plain, entry.name) == nullptr) plain.push_back(entry);
    }
  }
  std::vector<EnvironmentEntry> chosen;
  for (const std::vector<EnvironmentEntry>* source : {&system, &machine}) {
    for (const EnvironmentEntry& entry : *source) {
      if (!Usable(entry) || Find(chosen, entry.name) != nullptr) continue;
      EnvironmentEntry taken = entry;
      if (taken.expand) taken.value = ExpandEntries(entry.value, plain);
      taken.expand = false;
      chosen.push_back(std::move(taken));
    }
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const EnvironmentEntry& a, const EnvironmentEntry& b) { return NameBefore(a.name, b.name); });
  std::wstring block;
  for (const EnvironmentEntry& entry : chosen) {
    block += entry.name;
    block += L'=';
    block += entry.value;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

}  // namespace sys
