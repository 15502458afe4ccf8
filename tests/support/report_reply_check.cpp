// report-reply-check HEX: reads a report server's reply given as hex the way
// the installer reads it (DecodeReportReply) and prints
//   decoded=1 retCode=N
//   fixture=HEX        (the report tests' own reply with that return code)
// or "decoded=0 error=TEXT". Lets tests/support/report_decoder.py, which
// writes the test server's replies, be checked against the installer's side.
#include <cstdio>
#include <string>

#include "report/install_report.h"
#include "tests/report/taf_fixtures.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FromHex(const char* text, std::string& out) {
  int high = -1;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == ' ') continue;
    const int digit = HexDigit(*p);
    if (digit < 0) return false;
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  return high < 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string reply;
  if (argc != 2 || !FromHex(argv[1], reply)) {
    std::fprintf(stderr, "usage: report-reply-check HEX\n");
    return 2;
  }
  const ReportReply result = DecodeReportReply(reply);
  if (!result.decoded) {
    std::printf("decoded=0 error=%s\n", result.error.c_str());
    return 1;
  }
  std::printf("decoded=1 retCode=%d\nfixture=", static_cast<int>(result.retCode));
  for (const char c : taf_fixtures::ReplyWithReturnCode(result.retCode)) {
    std::printf("%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
  }
  std::printf("\n");
  return 0;
}
