// download-file <url> <path>: downloads as the installer does (libcurl, then
// WinHTTP, then the URL moniker), showing the progress. Prints "result=1" or
// "result=0" on a line of its own, then the curl code text and the curl
// message. Ctrl+C ends the download cooperatively. The steps are logged to
// %APPDATA%\LanQi_lite\logs\misc\download-file_YYYYMMDD.log.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "net/download_file.h"
#include "net/utf8_text.h"
#include "sys/log_file.h"
#include "sys/shared_value.h"

namespace {

int g_bWork = 1;
float g_fProgress = 0;

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  sys::StoreShared(g_bWork, 0);
  return TRUE;
}

// Console windows get UTF-16; pipes and files get UTF-8.
void PrintLine(const std::wstring& text) {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  const std::wstring line = text + L"\n";
  if (::GetConsoleMode(out, &mode)) {
    ::WriteConsoleW(out, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr);
  } else {
    const std::string utf8 = net::Utf8FromWide(line.c_str());
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: download-file <url> <path>\n");
    return 2;
  }
  g_logName = L"download-file";
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  net::ProgressForwarder listener(&g_fProgress);
  g_pLibCurlCallBack = &listener;

  const std::wstring url = argv[1];
  const std::wstring path = argv[2];
  std::string curlCode;
  std::wstring curlMessage;
  std::atomic<int> result{-1};
  std::thread worker([&] { result = DownloadFile(curlCode, curlMessage, url, path, &g_bWork, &g_fProgress); });

  int shownPercent = -1;
  while (result.load() < 0) {
    const int percent = static_cast<int>(sys::LoadShared(g_fProgress) * 100.0f);
    if (percent != shownPercent && percent >= 0 && percent <= 100) {
      PrintLine(L"progress " + std::to_wstring(percent) + L"%");
      shownPercent = percent;
    }
    ::Sleep(100);
  }
  worker.join();
  g_pLibCurlCallBack = nullptr;

  PrintLine(L"result=" + std::to_wstring(result.load()));
  PrintLine(std::wstring(curlCode.begin(), curlCode.end()));
  PrintLine(curlMessage);
  return result.load() == 1 ? 0 : 1;
}
