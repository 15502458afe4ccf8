// InstallReport::SendInstallReport: the report's one trip to the report server.
#include <windows.h>

#include "lanqi_settings.h"
#include "net/download_progress.h"
#include "report/identification.h"
#include "report/install_report.h"
#include "net/post_data.h"
#include "sys/public_function.h"

// Returns 1 only when the reply decodes with retCode 0. Having nothing to send, a failed post, an
// empty or unreadable reply and a non-zero retCode all give 0.
int InstallReport::SendInstallReport(std::vector<std::string>& events) {
  // Loaded once, so the check below and the request body use the same total.
  const std::uint32_t downloadTotal = sys::LoadShared(g_dwDownloadTotal);
  if (events.empty() && downloadTotal == 0) return 0;

  const std::string body = BuildRequest(events, BuildXua(), REPORT_APP_KEY, downloadTotal);
  const std::string url = REPORT_URL;
  CPublicFunction::WriteLog("taf post url:" + url);

  std::string reply;
  const bool posted = CPublicFunction::PostData(url, body, reply);
  // Taken straight after the post, before later calls such as the logging can overwrite the
  // thread's error code.
  const DWORD lastError = ::GetLastError();
  if (!posted || reply.empty()) {
    CPublicFunction::WriteLog("taf post failed,errCode=" + std::to_string(static_cast<int>(lastError)));
    return 0;
  }
  // A reply that cannot be read counts as not accepted.
  const ReportReply decoded = DecodeReportReply(reply);
  if (!decoded.decoded) {
    CPublicFunction::WriteLog("taf post reply invalid:" + decoded.error);
    return 0;
  }
  if (decoded.retCode != 0) return 0;
  CPublicFunction::WriteLog("taf post finished,retCode=" + std::to_string(decoded.retCode));
  return 1;
}
