/*
 * Turns a run's failure codes and measurements into an encoded TAF packet, and reads the server's
 * answer back. BuildRequest tallies the codes, fills two items of one StatReport and encodes it
 * under the attribute "data". DecodeReportReply goes the other way and turns exceptions into a
 * result the caller can test.
 */
#include "report/install_report.h"

#include <exception>
#include <limits>
#include <map>
#include <stdexcept>

#include "report/run_id.h"
#include "report/stat_report.h"
#include "report/taf_packet.h"

namespace {

constexpr char kApplication[] = "lanqi";
constexpr char kInstallItem[] = "pc_qvmkt_install";
constexpr char kTimeItem[] = "pc_qvmkt_update_time_report";
constexpr std::int32_t kInstallKind = 4;
constexpr std::int32_t kTimeKind = 3;
constexpr char kNoEventCode[] = "9214";
constexpr char kDownloadSizeCode[] = "9210";
constexpr char kDownloadTimeCode[] = "9211";
constexpr char kUnzipTimeCode[] = "9212";

taf::StatEntry Entry(const std::string& name, std::int32_t value) {
  taf::StatEntry entry;
  entry.Value = value;
  entry.Count = 1;
  entry.Name = name;
  return entry;
}

// Distinct codes in byte-wise order with how often each was queued.
std::map<std::string, std::int32_t> CountEvents(const std::vector<std::string>& events) {
  std::map<std::string, std::int32_t> counts;
  for (const std::string& code : events) {
    // These codes are not reported as failures; the queue A, 0, A leaves just A with count 2.
    if (code.empty() || code == "0" || code == "200") continue;
    ++counts[code];
  }
  return counts;
}

}  // namespace

std::string InstallReport::BuildRequest(std::vector<std::string>& events, const std::string& clientInfo,
                                        const std::string& appKey, std::uint32_t downloadTotal) const {
  taf::StatReport report;
  report.RunId = HexToBytes(strRunId);
  report.ClientInfo = clientInfo;
  report.AppKey = appKey;

  const std::map<std::string, std::int32_t> counts = CountEvents(events);
  // The caller's list is emptied once its codes are counted, so a second call does not report them
  // again.
  events.clear();

  taf::StatItem& install = report.Items[kApplication][kInstallItem];
  install.Kind = kInstallKind;
  for (const auto& [code, count] : counts) install.Entries.push_back(Entry(code, count));
  // The install item is not left without entries: a run with no countable code sends 9214 with the
  // value 1.
  if (counts.empty()) install.Entries.push_back(Entry(kNoEventCode, 1));

  taf::StatItem& times = report.Items[kApplication][kTimeItem];
  times.Kind = kTimeKind;
  times.Entries.push_back(Entry(kDownloadSizeCode, static_cast<std::int32_t>(downloadTotal)));
  times.Entries.push_back(Entry(kDownloadTimeCode, nDownloadMs));
  times.Entries.push_back(Entry(kUnzipTimeCode, nUnzipMs));

  taf::TafPacket packet;
  packet.header.ServantName = "appstat";
  packet.header.FuncName = "report";
  packet.attributes.put("data", report);
  std::string body;
  packet.encode(body);
  return body;
}

ReportReply DecodeReportReply(const std::string& reply) {
  ReportReply result;
  try {
    // decode takes a 32-bit length, so a longer reply is refused here before the cast could cut
    // its size.
    if (reply.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("packet too long");
    taf::TafPacket packet;
    packet.decode(reply.data(), static_cast<std::uint32_t>(reply.size()));
    packet.attributes.get("", result.retCode);
    // Set last, so it holds only when both the packet and the return code could be read.
    result.decoded = true;
  } catch (const std::exception& e) {
    // Clears whatever was stored before the exception, so a failed reply has the return code 0.
    result.retCode = 0;
    result.error = e.what();
  }
  return result;
}
