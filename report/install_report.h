// The install report: once per run, the failure events of the run and three
// measurements, sent as one TAF request ("appstat", "report", attribute
// "data" holding a StatReport).
//
// Building the request and reading the reply are plain functions here; the
// POST and the log lines around it belong to SendInstallReport.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct InstallReport {
  std::int32_t nDownloadMs = 0;  // package download, milliseconds
  std::int32_t nUnzipMs = 0;     // package extraction, milliseconds
  std::string strRunId;          // 32 lower-case hex characters after NewRunId

  // Windows only (CoCreateGuid): report/install_report_win.cpp.
  void NewRunId();

  // Windows only, with the POST: 1 when the server accepted the report.
  int SendInstallReport(std::vector<std::string>& events);

  // The request packet for this run. Counts the events (skipping "0", "200"
  // and the empty code) and empties the list. clientInfo is BuildXua()'s
  // text, appKey REPORT_APP_KEY, downloadTotal g_dwDownloadTotal. The caller
  // has already returned when events is empty and downloadTotal is 0.
  std::string BuildRequest(std::vector<std::string>& events, const std::string& clientInfo,
                           const std::string& appKey, std::uint32_t downloadTotal) const;
};

// The reply of the report server. Never throws: a reply that is too short,
// is not valid JCE or lacks the return code gives decoded = false and the
// error's text.
struct ReportReply {
  bool decoded = false;
  std::int32_t retCode = 0;  // the operation's return code (attribute "")
  std::string error;
};

ReportReply DecodeReportReply(const std::string& reply);
