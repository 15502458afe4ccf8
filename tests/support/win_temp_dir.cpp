/*
 * Creates a uniquely named temporary folder and removes it with its contents on destruction, next
 * to small helpers that read and write whole files. The destructor clears file attributes before
 * the shell deletes the tree, because read-only entries could block that.
 */
#include "tests/support/win_temp_dir.h"

#include <windows.h>
#include <shellapi.h>

#include <atomic>

#include "sys/handles.h"

namespace testing_support {

WinTempDir::WinTempDir() {
  // Shared by all instances, so folders made in one process get different numbers; the process id
  // separates programs running side by side.
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH, temp);
  for (;;) {
    path_ = std::wstring(temp) + L"lanqi_test_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
            std::to_wstring(counter++);
    // Creation fails when the name is already taken, for instance by a leftover folder, and the
    // next number is tried.
    if (::CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
}

WinTempDir::~WinTempDir() {
  MakeTreeWritable(path_);
  std::wstring from = path_;
  from.push_back(L'\0');  // double terminator for SHFileOperation
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  ::SHFileOperationW(&op);
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  sys::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  // Sharing write access lets a file be read while another handle still has it open for writing,
  // as a log may be.
  sys::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  // Cleared only after the file opened, so a failed open leaves the caller's bytes untouched.
  bytes.clear();
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  return true;
}

bool PathExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void MakeTreeWritable(const std::wstring& path) {
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  WIN32_FIND_DATAW entry;
  sys::UniqueFindHandle find(::FindFirstFileW((path + L"\\*").c_str(), &entry));
  if (!find) return;
  do {
    const std::wstring name = entry.cFileName;
    // Following these two entries would recurse into the same folder without end or climb to its
    // parent.
    if (name == L"." || name == L"..") continue;
    const std::wstring child = path + L"\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      MakeTreeWritable(child);
    } else {
      ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  } while (::FindNextFileW(find.get(), &entry));
}

}  // namespace testing_support
