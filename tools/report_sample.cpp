// report-sample: prints the request packet of an install report as one line
// of hex, so support staff can compare it with a captured packet. Only the
// events and the three measures come from the command line.
//
//   report-sample [--size N] [--download-ms N] [--unzip-ms N] [EVENT...]

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/install_report.h"

namespace {

constexpr char kRunId[] = "00112233445566778899aabbccddeeff";
constexpr char kClientInfo[] = "SN=_&VN=0_0_0_&RL=1920_1080&OS=6.2.9200&CHID=1000_1000&MN=&SDK=&MO=&VC=&RV=";
constexpr char kAppKey[] = "0123456789abcdef0123456789abcdef0123456789abcdef";

bool ParseNumber(const char* text, long long min, long long max, long long& out) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: report-sample [--size N] [--download-ms N] [--unzip-ms N] [EVENT...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  InstallReport report;
  report.strRunId = kRunId;
  long long size = 0;
  long long downloadMs = 0;
  long long unzipMs = 0;
  std::vector<std::string> events;

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    long long* measure = nullptr;
    long long min = INT32_MIN;
    long long max = INT32_MAX;
    if (std::strcmp(arg, "--size") == 0) {
      measure = &size;
      min = 0;
      max = UINT32_MAX;
    } else if (std::strcmp(arg, "--download-ms") == 0) {
      measure = &downloadMs;
    } else if (std::strcmp(arg, "--unzip-ms") == 0) {
      measure = &unzipMs;
    }
    if (measure == nullptr) {
      events.emplace_back(arg);
      continue;
    }
    if (i + 1 >= argc || !ParseNumber(argv[++i], min, max, *measure)) return Usage();
  }
  report.nDownloadMs = static_cast<std::int32_t>(downloadMs);
  report.nUnzipMs = static_cast<std::int32_t>(unzipMs);

  const std::string packet = report.BuildRequest(events, kClientInfo, kAppKey, static_cast<std::uint32_t>(size));
  for (std::size_t i = 0; i < packet.size(); ++i) {
    std::printf(i == 0 ? "%02X" : " %02X", static_cast<unsigned>(static_cast<unsigned char>(packet[i])));
  }
  std::printf("\n");
  return 0;
}
