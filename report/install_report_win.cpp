// The run identifier's source on Windows.
#include <windows.h>
#include <ntsecapi.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>

#include "report/install_report.h"
#include "report/run_id.h"
#include "report/run_id_source.h"
#include "sys/public_function.h"

namespace {

void LogFailure(const char* what, unsigned long code) {
  // The text needs 11 bytes here: "0x", eight digits and the terminator.
  char text[32];
  std::snprintf(text, sizeof(text), "0x%08lX", code);
  CPublicFunction::WriteLog(std::string("[InstallReport::NewRunId] ") + what + " failed, code " + text);
}

// Last resort: different in every run, though not unpredictable.
void ClockBytes(std::uint8_t (&bytes)[16]) {
  FILETIME now = {};
  ::GetSystemTimeAsFileTime(&now);
  LARGE_INTEGER counter = {};
  ::QueryPerformanceCounter(&counter);
  // Eight bytes of time and eight of counter fill the array exactly; the two copies below rely on
  // it.
  static_assert(sizeof(now) + sizeof(counter) == sizeof(bytes), "16 bytes");
  std::memcpy(bytes, &now, sizeof(now));
  std::memcpy(bytes + sizeof(now), &counter, sizeof(counter));
}

}  // namespace

// Tries three sources in order: makeGuid, then random, then the clock. Each step down is logged,
// and the function returns an id even when both sources fail. Both sources are parameters, so the
// fallbacks can be exercised without the system calls failing.
std::string MakeRunId(GuidSource makeGuid, RandomSource random) {
  GUID guid = {};
  const HRESULT result = makeGuid(&guid);
  if (SUCCEEDED(result)) {
    RunIdGuid parts;
    parts.data1 = guid.Data1;
    parts.data2 = guid.Data2;
    parts.data3 = guid.Data3;
    static_assert(sizeof(parts.data4) == sizeof(guid.Data4), "GUID tail is eight bytes");
    std::memcpy(parts.data4, guid.Data4, sizeof(parts.data4));
    return FormatRunId(parts);
  }
  // A zero id would make the runs of every such machine one run.
  LogFailure("CoCreateGuid", static_cast<unsigned long>(result));
  std::uint8_t bytes[16] = {};
  if (!random(bytes, sizeof(bytes))) {
    // The error code is read as the argument, before the logging can change it.
    LogFailure("RtlGenRandom", ::GetLastError());
    ClockBytes(bytes);
  }
  return FormatRunId(RandomRunIdGuid(bytes));
}

// Each call replaces the previous id, so a run that should keep one id calls this once.
void InstallReport::NewRunId() { strRunId = MakeRunId(::CoCreateGuid, RtlGenRandom); }
