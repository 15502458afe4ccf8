#include "sys/process_control.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <vector>

#include "sys/desktop_shell_start.h"
#include "sys/file_version.h"
#include "sys/handles.h"
#include "sys/machine_environment.h"
#include "sys/open_entry.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/script_command.h"

namespace {

constexpr wchar_t kClientMutex[] = L"LanQi Guard Main Streaming";
constexpr DWORD kAfterTerminateWaitMs = 2000;
constexpr wchar_t kScriptName[] = L"script.bat";
constexpr wchar_t kClientBelowInstallDir[] = L"bin\\lanqi.exe";
constexpr wchar_t kClientParameters[] = L"-f";

void Log(const std::wstring& text) { CPublicFunction::WriteLog(text); }

// Full path of the process's main module; "" when it cannot be read.
std::wstring MainModulePath(DWORD processId) {
  // EnumProcessModules and GetModuleFileNameExW need both rights. A process that refuses them
  // yields "" and is passed over by the search.
  const sys::UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return std::wstring();
  HMODULE module = nullptr;
  DWORD needed = 0;
  // Room for one module is enough: the first one listed is the executable itself.
  if (!::EnumProcessModules(process.get(), &module, sizeof(module), &needed)) return std::wstring();
  wchar_t path[MAX_PATH] = {};
  if (::GetModuleFileNameExW(process.get(), module, path, MAX_PATH) == 0) return std::wstring();
  return path;
}

std::vector<DWORD> FindProcessesDescribedBy(const std::wstring& text) {
  std::vector<DWORD> found;
  const sys::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32W entry = {};
  // Process32FirstW fails unless the structure's size is set beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
    const std::wstring path = MainModulePath(entry.th32ProcessID);
    if (path.empty()) continue;
    const std::wstring description = GetFileVersionString(path, L"FileDescription");
    // A case-sensitive match anywhere in the description. The installer leaves itself out, since
    // its own description may contain the same text and it would then end itself.
    if (description.find(text) != std::wstring::npos && entry.th32ProcessID != ::GetCurrentProcessId()) {
      found.push_back(entry.th32ProcessID);
    }
  }
  return found;
}

void Terminate(DWORD processId) {
  const std::wstring id = std::to_wstring(static_cast<int>(processId));
  const sys::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, TRUE, processId));
  if (!process) {
    Log(L"进程" + id + L"打开失败,LastError:" + std::to_wstring(static_cast<int>(::GetLastError())));
    return;
  }
  if (::TerminateProcess(process.get(), 0)) {
    Log(L"进程" + id + L"结束成功");
  } else {
    Log(L"进程" + id + L"结束失败，LastError:" + std::to_wstring(static_cast<int>(::GetLastError())));
  }
}

// path names entry, which was reached through the held install directory:
// a program the installer hands on by path is the one it checked.
bool PathNamesEntry(const std::wstring& path, HANDLE entry) {
  const sys::UniqueHandle byPath = sys::OpenNoFollow(path, FILE_READ_ATTRIBUTES, sys::kShareAll);
  return byPath && sys::SameEntry(byPath.get(), entry);
}

bool IsPlainFile(HANDLE entry) {
  std::uint32_t attributes = 0;
  std::uint32_t links = 0;
  return sys::QueryEntry(entry, attributes, links) &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// cmd.exe by its full path: a bare name would be looked up in the
// installer's own folder first (typically Downloads), and run elevated.
std::wstring CommandInterpreterPath() {
  wchar_t systemDir[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(systemDir, MAX_PATH);
  // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small, so
  // both cases mean there is no usable path.
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  return std::wstring(systemDir) + L"\\cmd.exe";
}

}  // namespace

bool IsClientRunning() {
  // CreateMutexW also succeeds when the name exists, and only the last error tells the two apart,
  // so it must be read before another call changes it. The handle closes on return, so asking does
  // not leave the mutex behind.
  const sys::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, kClientMutex));
  // No handle at all, for instance when access is denied, counts as running.
  return !mutex || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

void KillClientProcesses(const std::wstring& text) {
  // An empty text is found in every description, so without this return each process whose path
  // can be read would be terminated.
  if (text.empty()) return;
  const std::vector<DWORD> processes = FindProcessesDescribedBy(text);
  if (processes.empty()) return;
  Log(L"找到指定进程");
  for (DWORD processId : processes) Terminate(processId);
  ::Sleep(kAfterTerminateWaitMs);
}

void StartClient(DesktopShell& shell, HANDLE installFolder, const std::wstring& installDir) {
  ::Sleep(2);
  Log(L"StartMainProcess 1");
  if (IsClientRunning()) {
    Log(L"Do not Open Main progress, because main progress is running....");
    return;
  }
  Log(L"StartMainProcess 2");
  ::SetCurrentDirectoryW(installDir.c_str());
  const std::wstring client = installDir + L"\\" + kClientBelowInstallDir;
  const std::wstring clientDir = installDir + L"\\bin";
  const sys::UniqueHandle clientFile =
      sys::OpenBelow(installFolder, kClientBelowInstallDir, FILE_READ_ATTRIBUTES, sys::kShareAll);
  if (!clientFile || !IsPlainFile(clientFile.get()) || !PathNamesEntry(client, clientFile.get())) {
    Log(L"[StartClient] not started: bin\\lanqi.exe is no plain file of the held install directory");
  } else {
    // The client is the user's program, not ours to run elevated: only the
    // desktop shell starts it, as the signed-in user.
    switch (shell.Run(client, kClientParameters, clientDir, L"open", SW_SHOWNORMAL)) {
      case DesktopShellResult::kDone:
        Log(L"[StartClient] started through the desktop shell, as the signed-in user");
        break;
      case DesktopShellResult::kRefused:
        Log(L"[StartClient] not started: the desktop shell refused it; the client starts from its shortcut");
        break;
      case DesktopShellResult::kNoShell:
        Log(L"[StartClient] not started: no desktop shell of the signed-in user to start it as them; the client "
            L"starts from its shortcut");
        break;
    }
  }
  Log(L"Open Main Progress,path=" + client);
  Log(L"StartMainProcess 3");
}

bool RunPostInstallScript(HANDLE installFolder, const std::wstring& installDir, const ProcessWait& waitForScript) {
  const std::wstring script = installDir + kScriptName;
  if (installFolder == nullptr || installFolder == INVALID_HANDLE_VALUE) {
    Log(L"[RunPostInstallScript] the install directory is not held, not run: " + script);
    return false;
  }
  // Reached through the held install directory and held until the script
  // has ended: the file that was checked is the one the interpreter reads;
  // it cannot be replaced or renamed meanwhile.
  sys::UniqueHandle scriptFile = sys::OpenBelow(installFolder, kScriptName, GENERIC_READ, FILE_SHARE_READ);
  if (!scriptFile) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;  // nothing to run
    Log(L"[RunPostInstallScript] script.bat not opened, LastError:" + std::to_wstring(static_cast<int>(error)));
    return false;
  }
  if (!IsPlainFile(scriptFile.get())) {
    Log(L"[RunPostInstallScript] script.bat is not a plain file, not run");
    return false;
  }
  if (!PathNamesEntry(script, scriptFile.get())) {
    Log(L"[RunPostInstallScript] script.bat by its path is not the held one, not run: " + script);
    return false;
  }
  std::wstring commandLine = sys::PostInstallScriptCommandLine(CommandInterpreterPath(), script);
  if (commandLine.empty()) {
    Log(L"[RunPostInstallScript] script.bat path cannot be passed to the interpreter, not run: " + script);
    return false;
  }
  // The machine's environment, not the user's: PATH and the like steer
  // every bare command of the script.
  std::wstring environment = sys::MachineScriptEnvironment();
  if (environment.empty()) {
    Log(L"[RunPostInstallScript] the machine's environment cannot be read, not run");
    return false;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // The install directory is the script's working folder, as it always was.
  if (!::CreateProcessW(CommandInterpreterPath().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | CREATE_DEFAULT_ERROR_MODE | CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), installDir.c_str(), &startup, &process)) {
    return false;
  }
  const sys::UniqueHandle processHandle(process.hProcess);
  const sys::UniqueHandle thread(process.hThread);
  const bool ended = waitForScript ? waitForScript(processHandle.get())
                                   : ::WaitForSingleObject(processHandle.get(), INFINITE) == WAIT_OBJECT_0;
  if (!ended) return false;
  scriptFile.reset();
  const sys::UniqueHandle done = sys::OpenBelow(installFolder, kScriptName, DELETE | FILE_READ_ATTRIBUTES, sys::kShareAll);
  if (done && IsPlainFile(done.get())) sys::DeleteByHandle(done.get());
  return true;
}
