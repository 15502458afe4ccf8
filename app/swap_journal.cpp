#include "app/swap_journal.h"

namespace app {
namespace {

constexpr wchar_t kHeader[] = L"lanqi-setup-swap 1";
constexpr wchar_t kWholeFolder = L'W';
constexpr wchar_t kFolder = L'D';
constexpr wchar_t kFile = L'F';

// Relative, below the install directory, every component a real name.
bool IsInsidePath(const std::wstring& path) {
  if (path.empty() || path.front() == L'\\' || path.back() == L'\\') return false;
  // A colon would allow a drive or a stream name, and Windows takes "/" as a separator too.
  if (path.find_first_of(L":/") != std::wstring::npos) return false;
  std::size_t start = 0;
  // For "bin\a" (5 characters) start runs 0, 4, 6, and 6 ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring part = path.substr(start, end - start);
    if (part.empty() || part == L"." || part == L"..") return false;
    start = end + 1;
  }
  return true;
}

void AddLine(std::wstring& text, wchar_t kind, const std::wstring& path) {
  text += kind;
  text += L'\t';
  text += path;
  text += L'\n';
}

}  // namespace

std::wstring EncodeJournal(const SwapPlan& plan) {
  std::wstring text = std::wstring(kHeader) + L"\n";
  for (const std::wstring& folder : plan.wholeFolders) AddLine(text, kWholeFolder, folder);
  for (const std::wstring& folder : plan.folders) AddLine(text, kFolder, folder);
  for (const std::wstring& file : plan.files) AddLine(text, kFile, file);
  return text;
}

SwapJournal ParseJournal(const std::wstring& text) {
  SwapJournal journal;
  std::size_t start = 0;
  bool first = true;
  for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
    const std::wstring line = text.substr(start, end - start);
    if (first) {
      if (line != kHeader) return SwapJournal{};
      first = false;
      journal.valid = true;
      continue;
    }
    if (line.size() < 3 || line[1] != L'\t') return SwapJournal{};
    const std::wstring path = line.substr(2);
    if (!IsInsidePath(path)) return SwapJournal{};
    if (line[0] == kWholeFolder) journal.plan.wholeFolders.push_back(path);
    else if (line[0] == kFolder) journal.plan.folders.push_back(path);
    else if (line[0] == kFile) journal.plan.files.push_back(path);
    else return SwapJournal{};
  }
  return journal;
}

}  // namespace app
