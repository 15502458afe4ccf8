/*
 * Starts and stops fixture programs and reads the marker files that tell a test which clients have
 * run. A marker is found by its name beside the executable, its UTF-8 lines are turned into a
 * ClientRun, and the pid in it is what the process functions work with. StartedProgram instead
 * owns a handle to a program the test started itself, and RunProgram is its start, wait and
 * clean-up in one call. Every wait here has a time limit.
 */
#include "tests/support/fixture_client.h"

#include <algorithm>

#include "tests/support/win_temp_dir.h"

namespace testing_support {

namespace {

constexpr DWORD kPollMs = 100;
constexpr DWORD kRunsTimeoutMs = 30 * 1000;
constexpr DWORD kProgramTimeoutMs = 60 * 1000;

std::wstring FromUtf8(const std::string& text) {
  // MultiByteToWideChar fails on a length of zero, so empty text is answered here.
  if (text.empty()) return std::wstring();
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

// Value of "key=" on its own line of a marker.
std::wstring MarkerValue(const std::string& marker, const std::string& key) {
  const std::size_t start = marker.find(key + "=");
  if (start == std::string::npos) return std::wstring();
  const std::size_t begin = start + key.size() + 1;
  // For "pid=12\r\n" begin is 4 and the break is at 6, so 2 characters are taken. Without a break
  // the count is huge and substr stops at the marker's end.
  return FromUtf8(marker.substr(begin, marker.find("\r\n", begin) - begin));
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

}  // namespace

std::wstring FixturePath(const std::wstring& fileName) {
  std::wstring dir = L"Z:" LANQI_FIXTURE_DIR_W;  // Wine's drive for the host's root
  // Backslashes are needed throughout, since FolderOf splits a path at the last one.
  std::replace(dir.begin(), dir.end(), L'/', L'\\');
  return dir + L"\\" + fileName;
}

std::vector<ClientRun> ReadClientRuns(const std::wstring& exePath) {
  std::vector<ClientRun> runs;
  WIN32_FIND_DATAW entry;
  const sys::UniqueFindHandle find(::FindFirstFileW((exePath + L".*.run").c_str(), &entry));
  if (!find) return runs;
  do {
    std::string marker;
    // The search yields bare file names, so the folder is put back in front. A marker that cannot
    // be read is left out.
    if (!ReadWholeFile(FolderOf(exePath) + L"\\" + entry.cFileName, marker)) continue;
    ClientRun run;
    run.pid = static_cast<DWORD>(std::stoul(MarkerValue(marker, "pid")));
    run.commandLine = MarkerValue(marker, "command_line");
    run.currentDirectory = MarkerValue(marker, "current_directory");
    runs.push_back(run);
  } while (::FindNextFileW(find.get(), &entry));
  // The directory listing promises no order by pid; sorting makes the result the same for the same
  // markers.
  std::sort(runs.begin(), runs.end(), [](const ClientRun& a, const ClientRun& b) { return a.pid < b.pid; });
  return runs;
}

// After the time limit this returns what is there, so the caller must check the size. It may also
// be more than count.
std::vector<ClientRun> WaitForClientRuns(const std::wstring& exePath, std::size_t count) {
  const ULONGLONG deadline = ::GetTickCount64() + kRunsTimeoutMs;
  std::vector<ClientRun> runs = ReadClientRuns(exePath);
  while (runs.size() < count && ::GetTickCount64() < deadline) {
    ::Sleep(kPollMs);
    runs = ReadClientRuns(exePath);
  }
  return runs;
}

bool IsProcessRunning(DWORD pid) {
  const sys::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
  // A process handle is signalled once the process has ended, so a zero wait that times out means
  // it still runs. A pid that cannot be opened counts as not running.
  return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

void TerminateAndWait(DWORD pid) {
  // SYNCHRONIZE is needed for the wait, and the wait because TerminateProcess returns before the
  // process is gone.
  const sys::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
  if (!process) return;
  ::TerminateProcess(process.get(), 1);
  ::WaitForSingleObject(process.get(), kProgramTimeoutMs);
}

void TerminateClientRuns(const std::wstring& exePath) {
  for (const ClientRun& run : ReadClientRuns(exePath)) TerminateAndWait(run.pid);
}

StartedProgram::StartedProgram(const std::wstring& exePath, const std::wstring& arguments) {
  // CreateProcessW may write into the command line, so it needs a buffer of its own. The quotes
  // keep a path with spaces as one argument.
  std::wstring commandLine = L"\"" + exePath + L"\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!::CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
    return;
  }
  process_.reset(info.hProcess);
  // The thread handle is ours to close too; this closes it on leaving the constructor.
  const sys::UniqueHandle thread(info.hThread);
  pid_ = info.dwProcessId;
}

StartedProgram::~StartedProgram() {
  if (!process_) return;
  if (::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.get(), 1);
    ::WaitForSingleObject(process_.get(), kProgramTimeoutMs);
  }
}

long StartedProgram::Wait() {
  // On a timeout the program is left running; the destructor ends it.
  if (!process_ || ::WaitForSingleObject(process_.get(), kProgramTimeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  ::GetExitCodeProcess(process_.get(), &code);
  return static_cast<long>(code);
}

long RunProgram(const std::wstring& exePath, const std::wstring& arguments) {
  StartedProgram program(exePath, arguments);
  return program.Wait();
}

}  // namespace testing_support
