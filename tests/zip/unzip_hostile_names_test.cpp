// Thousands of generated hostile names (make_zip_archives.py, hostile.zip):
// whatever they look like, nothing is created outside the target directory.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/handles.h"
#include "tests/zip/unzip_test_support.h"

namespace {

using testing_support::WinTempDir;

bool StartsWith(const std::wstring& text, const std::wstring& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Calls visit(path) for everything below folder; descends where it returns true.
template <typename Visit>
void Walk(const std::wstring& folder, Visit&& visit) {
  WIN32_FIND_DATAW entry;
  sys::UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
  if (!find) return;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (visit(path) && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) Walk(path, visit);
  } while (::FindNextFileW(find.get(), &entry));
}

// Names with trailing dots or spaces are reachable only without path parsing.
void DeleteTree(const std::wstring& folder) {
  Walk(folder, [](const std::wstring& path) {
    const std::wstring raw = L"\\\\?\\" + path;
    ::SetFileAttributesW(raw.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (::DeleteFileW(raw.c_str())) return false;
    DeleteTree(path);
    ::RemoveDirectoryW(raw.c_str());
    return false;
  });
}

std::wstring Parent(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

TEST(UnZipSomeFileEXHostileNamesTest, NothingIsCreatedOutsideTheTarget) {
  WinTempDir root;
  const std::wstring target = root.Child(L"outer\\base");
  const zip_test::Extraction run = zip_test::Extract(zip_test::ArchiveW("hostile.zip"), target);
  EXPECT_EQ(run.result, 1);

  int inside = 0;
  Walk(root.path(), [&](const std::wstring& path) {
    if (StartsWith(path, target + L"\\")) {
      if (path.find(L"lanqiesc") != std::wstring::npos) ++inside;
      return false;
    }
    EXPECT_TRUE(path == root.Child(L"outer") || path == target) << std::string(path.begin(), path.end());
    return true;
  });
  EXPECT_GT(inside, 100);  // the archive did reach the file system

  // Places an escaped name would reach first: the temporary folder (other
  // tests' folders left out), the drive roots, the working directory.
  wchar_t cwd[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, cwd);
  const std::vector<std::pair<std::wstring, bool>> elsewhere = {
      {Parent(root.path()), true}, {L"C:", false}, {L"C:\\users", false}, {L"C:\\windows", false},
      {cwd, false},                {L"Z:\\tmp", false}};
  for (const auto& [folder, recursive] : elsewhere) {
    SCOPED_TRACE(std::string(folder.begin(), folder.end()));
    Walk(folder, [&, recursive = recursive](const std::wstring& path) {
      EXPECT_EQ(path.find(L"lanqiesc"), std::wstring::npos) << std::string(path.begin(), path.end());
      return recursive && path.find(L"\\lanqi_test_") == std::wstring::npos;
    });
  }
  DeleteTree(root.path());
}

}  // namespace
