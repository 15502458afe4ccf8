// host_files.h on Windows: UTF-8 paths as UTF-16, in the long form past MAX_PATH.
#include "tools/publish/host_files.h"

#include <windows.h>

#include "app/text_util.h"
#include "kit/utf8.h"
#include "sys/handles.h"
#include "sys/long_path.h"

namespace publish {
namespace {

HANDLE Handle(const FileHandle& file) { return reinterpret_cast<HANDLE>(file.get()); }
std::intptr_t Value(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// The command line gave UTF-8 (main_win.cpp); a path that is not reads as none.
std::wstring WidePath(const std::string& path) { return kit::WideFromUtf8(path).value_or(std::wstring()); }
std::wstring NativePath(const std::string& path) { return sys::LongPathForm(WidePath(path)); }

// The default code is read at the call, before anything in the body can change it. Callers that do
// other work after the failure save the code first and pass it.
std::string SystemError(const std::string& path, DWORD code = ::GetLastError()) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW allocates the text, and owned frees it on return. When the system has no text
  // for the code, length is 0 and the message is left with the number alone.
  const sys::UniqueLocalMem<wchar_t> owned(text);
  std::wstring message(text != nullptr ? text : L"", length);
  // System messages usually end in a line break, which would split the one-line error.
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  return path + ": " + kit::Utf8FromWide(message) + " (system error " + std::to_string(code) + ")";
}

bool Seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER to = {};
  to.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

void FileHandle::reset(std::intptr_t value) {
  // The owner of sys/handles.h closes it, keeping the caller's last error.
  const sys::UniqueHandle closing(valid() ? Handle(*this) : nullptr);
  // The old handle is closed when closing goes out of scope, after value_ already holds the new
  // one.
  value_ = value;
}

bool InputFile::Open(const std::string& path, std::string& error) {
  missing_ = false;
  // While the file is open others may read it, but not write, rename or delete it. The reparse
  // flag opens a link itself, so that the attribute test below can see and refuse it.
  file_.reset(Value(::CreateFileW(NativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
  if (!file_.valid()) {
    // Saved at once, because both the missing test and the message need it.
    const DWORD code = ::GetLastError();
    missing_ = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    error = SystemError(path, code);
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!::GetFileInformationByHandle(Handle(file_), &info)) {
    error = SystemError(path);
    return false;
  }
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
    error = path + ": not a regular file (a folder or a link)";
    file_.reset();
    return false;
  }
  // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32. High
  // 1 and low 5 give 4294967301.
  size_ = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return true;
}

// ReadFile takes a 32-bit count, so size must fit in a DWORD. At the end of the file the call
// succeeds with got 0.
bool InputFile::Read(void* buffer, std::size_t size, std::size_t& got) {
  DWORD read = 0;
  if (!::ReadFile(Handle(file_), buffer, static_cast<DWORD>(size), &read, nullptr)) return false;
  got = read;
  return true;
}

// Unlike the POSIX version this moves the file position: a Read afterwards goes on from the end of
// these bytes, unless Rewind comes between.
bool InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  // Nothing to read, but the offset must still lie within the file: with 10 bytes, offset 10 is
  // accepted and 11 is not.
  if (size == 0) return offset <= size_;
  std::size_t got = 0;
  return Seek(Handle(file_), offset) && Read(buffer, size, got) && got == size;
}

bool InputFile::Rewind() { return Seek(Handle(file_), 0); }

bool OutputFile::Create(const std::string& path, bool exclusive, bool ownerOnly, std::string& error) {
  // ownerOnly: the folder's access list already keeps the file to its user.
  (void)ownerOnly;
  // Share mode 0 keeps others from opening the file until it is closed. CREATE_NEW fails when the
  // name exists; CREATE_ALWAYS empties what is there.
  file_.reset(Value(::CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  exclusive ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file_.valid()) {
    const DWORD code = ::GetLastError();
    error = exclusive && code == ERROR_FILE_EXISTS ? path + ": exists already, and is not overwritten"
                                                   : SystemError(path, code);
    return false;
  }
  return true;
}

bool OutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (!Seek(Handle(file_), offset)) return false;
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    DWORD written = 0;
    // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GiB: 2.5 GiB takes
    // three calls. Each call moves the file position on, which is why one Seek before the loop is
    // enough.
    const DWORD chunk = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
    // A write of 0 bytes counts as a failure, or the loop might not end.
    if (!::WriteFile(Handle(file_), bytes, chunk, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool OutputFile::Close(std::string& error) {
  // The local owner closes the handle on both ways out. It does so after SystemError has read the
  // flush error.
  const sys::UniqueHandle file(reinterpret_cast<HANDLE>(file_.release()));
  if (::FlushFileBuffers(file.get())) return true;
  error = SystemError("cannot write the file");
  return false;
}

bool ListFolder(const std::string& folder, std::vector<FolderItem>& items, std::string& error) {
  WIN32_FIND_DATAW found = {};
  // FindExInfoBasic leaves out the short 8.3 names, which are not used here.
  const sys::UniqueFindHandle find(::FindFirstFileExW((NativePath(folder) + L"\\*").c_str(), FindExInfoBasic, &found,
                                                      FindExSearchNameMatch, nullptr, 0));
  if (!find) {
    error = SystemError(folder);
    return false;
  }
  items.clear();
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    FolderItem item;
    // Tested before the conversion, as UTF-8 has no form for a lone surrogate and the name could
    // not lead back to its file.
    if (app::Utf16Length(name) < 0) {
      error = folder + ": a name that is no UTF-16 (a lone surrogate)";
      return false;
    }
    item.name = kit::Utf8FromWide(name);
    const DWORD attributes = found.dwFileAttributes;
    // This test must come first: a link to a folder has the directory attribute as well, and would
    // otherwise be listed as a folder and walked into.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      item.kind = ItemKind::kLink;
    } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
      item.kind = ItemKind::kOther;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      item.kind = ItemKind::kFolder;
    } else {
      item.kind = ItemKind::kFile;
      item.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
    items.push_back(std::move(item));
  } while (::FindNextFileW(find.get(), &found));
  // The loop ends when FindNextFileW fails, and running out of entries is the one failure that
  // means the listing is complete.
  if (::GetLastError() != ERROR_NO_MORE_FILES) {
    error = SystemError(folder);
    return false;
  }
  return true;
}

bool PublishPart(const std::string& path, std::string& error) {
  const std::wstring part = NativePath(path + std::string(kPartSuffix));
  // Write-through: the call returns once the move has reached the disk.
  if (::MoveFileExW(part.c_str(), NativePath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  error = SystemError(path);
  return false;
}

void RemoveFile(const std::string& path) { ::DeleteFileW(NativePath(path).c_str()); }

bool PathExists(const std::string& path) {
  return ::GetFileAttributesW(NativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolders(const std::string& path, std::string& error) {
  // Each level is made when missing; a level that cannot be (a drive, a
  // share's server) is left to the check at the end.
  const std::wstring wide = WidePath(path);
  // Reported as it stands when the path is empty, for then the loop makes no attempt.
  DWORD lastError = ERROR_PATH_NOT_FOUND;
  // A level ends before each separator and at the end of the path: "C:\pub" tries "C:" at i = 2
  // and the whole path at i = 6. A failure is noted and the loop goes on, since a level that
  // already exists fails too.
  for (std::size_t i = 1; i <= wide.size(); ++i) {
    if (i < wide.size() && wide[i] != L'/' && wide[i] != L'\\') continue;
    if (!::CreateDirectoryW(sys::LongPathForm(wide.substr(0, i)).c_str(), nullptr)) lastError = ::GetLastError();
  }
  const DWORD attributes = ::GetFileAttributesW(NativePath(path).c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so it has to be ruled
  // out first.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  error = attributes == INVALID_FILE_ATTRIBUTES ? SystemError(path, lastError) : path + ": not a folder";
  return false;
}

}  // namespace publish
