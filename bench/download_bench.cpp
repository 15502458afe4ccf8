// download-bench: figures of DownloadFile inside one Windows process, so that
// Wine's start-up does not count. Driven by bench/run-download-bench.
//   download-bench throughput URL PATH [CONNECTIONS SMALLEST_KIB]
//                                        one download: bytes, seconds, MiB/s,
//                                        peak working set above the start;
//                                        libcurl's slices as given (else the
//                                        installer's)
//   download-bench cancel URL PATH       clears the flag once bytes flow and
//                                        measures until DownloadFile returns
// The URL picks the transport (see test_server.py's /only/ paths).
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "net/download_file.h"
#include "sys/log_file.h"
#include "sys/shared_value.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_bWork = 1;
float g_fProgress = 0;

double PeakWorkingSetMiB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

double CurrentWorkingSetMiB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

unsigned long long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

int Throughput(const std::wstring& url, const std::wstring& path, const net::SliceRules& slices) {
  const double startSet = CurrentWorkingSetMiB();
  std::string code;
  std::wstring message;
  const auto start = Clock::now();
  const int result = DownloadFile(code, message, url, path, &g_bWork, &g_fProgress, nullptr, {}, nullptr, slices);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const unsigned long long bytes = FileSize(path);
  std::printf("result=%d bytes=%llu seconds=%.3f MiBps=%.1f peak_ws_above_start_MiB=%.1f\n", result, bytes, seconds,
              static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds, PeakWorkingSetMiB() - startSet);
  return result == 1 ? 0 : 1;
}

int Cancel(const std::wstring& url, const std::wstring& path) {
  std::string code;
  std::wstring message;
  std::atomic<bool> done{false};
  Clock::time_point returned;
  std::thread worker([&] {
    DownloadFile(code, message, url, path, &g_bWork, &g_fProgress);
    returned = Clock::now();
    done = true;
  });
  while (sys::LoadShared(g_fProgress) == 0.0f && !done) ::Sleep(5);
  ::Sleep(300);  // well inside the transfer
  const auto cleared = Clock::now();
  sys::StoreShared(g_bWork, 0);
  worker.join();
  std::printf("cancel_ms=%.1f bytes_before_stop=%llu\n",
              std::chrono::duration<double, std::milli>(returned - cleared).count(), FileSize(path));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: download-bench throughput|cancel URL PATH [CONNECTIONS SMALLEST_KIB]\n");
    return 2;
  }
  net::SliceRules slices;
  if (argc == 6) {
    slices.connections = _wtoi(argv[4]);
    slices.smallestSlice = static_cast<std::uint64_t>(_wtoi(argv[5])) * 1024;
  }
  g_logName = L"download-bench";
  net::ProgressForwarder listener(&g_fProgress);
  g_pLibCurlCallBack = &listener;
  const std::wstring mode = argv[1];
  const int status = mode == L"throughput" ? Throughput(argv[2], argv[3], slices) : Cancel(argv[2], argv[3]);
  g_pLibCurlCallBack = nullptr;
  return status;
}
