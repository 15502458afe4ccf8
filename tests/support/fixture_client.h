// Programs of tests/fixtures (built into <build>/fixtures) and the marker
// files the sample client writes (see tests/fixtures/client/client_main.cpp).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sys/handles.h"

namespace testing_support {

// Windows path of a fixture program, e.g. FixturePath(L"lanqi_client_title.exe").
std::wstring FixturePath(const std::wstring& fileName);

// One start of the sample client, from its "<exe>.<pid>.run" marker.
struct ClientRun {
  DWORD pid = 0;
  std::wstring commandLine;
  std::wstring currentDirectory;
};

// Every marker next to exePath, oldest process id first.
std::vector<ClientRun> ReadClientRuns(const std::wstring& exePath);
// Polls until count markers are there (or 30 seconds have passed).
std::vector<ClientRun> WaitForClientRuns(const std::wstring& exePath, std::size_t count);

bool IsProcessRunning(DWORD pid);
// Terminates pid, if it still runs, and waits until it has ended.
void TerminateAndWait(DWORD pid);
// Terminates every process recorded by a marker next to exePath.
void TerminateClientRuns(const std::wstring& exePath);

// A program started by the test; terminated when destroyed if still running.
class StartedProgram {
 public:
  StartedProgram(const std::wstring& exePath, const std::wstring& arguments);
  ~StartedProgram();
  StartedProgram(StartedProgram&&) noexcept = default;
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool started() const { return process_.valid(); }
  DWORD pid() const { return pid_; }
  // Waits up to 60 seconds; the exit code, or -1 when it did not end.
  long Wait();

 private:
  sys::UniqueHandle process_;
  DWORD pid_ = 0;
};

// Starts exePath, waits for it and returns its exit code (-1: no start or no end).
long RunProgram(const std::wstring& exePath, const std::wstring& arguments);

}  // namespace testing_support
