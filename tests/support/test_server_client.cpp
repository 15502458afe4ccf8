#include "tests/support/test_server_client.h"

#include <windows.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "tests/support/win_temp_dir.h"

namespace testing_support {
namespace {

int PortFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset or non-numeric variable gives 0, which available() takes as no server for the HTTP
  // port.
  return value ? std::atoi(value) : 0;
}

// The Unix state folder as Wine's Z: drive shows it.
std::wstring WindowsFormOfUnixPath(const char* unixPath) {
  if (!unixPath) return std::wstring();
  std::wstring path = L"Z:";
  // For example, /tmp/state becomes Z:\tmp\state. Each byte is widened by itself, so this suits
  // ASCII paths.
  for (const char* p = unixPath; *p; ++p) path.push_back(*p == '/' ? L'\\' : static_cast<wchar_t>(*p));
  return path;
}

std::wstring Url(const wchar_t* schemeAndHost, int port, const std::wstring& path) {
  return std::wstring(schemeAndHost) + L":" + std::to_wstring(port) + path;
}

}  // namespace

TestServer::TestServer()
    : httpPort_(PortFromEnvironment("LANQI_TEST_HTTP_PORT")),
      httpsPort_(PortFromEnvironment("LANQI_TEST_HTTPS_PORT")),
      untrustedPort_(PortFromEnvironment("LANQI_TEST_UNTRUSTED_PORT")),
      proxyPort_(PortFromEnvironment("LANQI_TEST_PROXY_PORT")),
      stateDir_(WindowsFormOfUnixPath(std::getenv("LANQI_TEST_SERVER_STATE"))) {}

std::wstring TestServer::HttpUrl(const std::wstring& path) const { return Url(L"http://127.0.0.1", httpPort_, path); }
std::wstring TestServer::HttpsUrl(const std::wstring& path) const { return Url(L"https://localhost", httpsPort_, path); }
std::wstring TestServer::UntrustedUrl(const std::wstring& path) const {
  return Url(L"https://localhost", untrustedPort_, path);
}
std::string TestServer::ProxyAddress() const { return "127.0.0.1:" + std::to_string(proxyPort_); }

std::wstring TestServer::StatePath(const std::wstring& relative) const { return stateDir_ + L"\\" + relative; }

std::vector<std::pair<std::size_t, std::string>> TestServer::ReadEvents() const {
  std::string text;
  // The result is ignored: a log that cannot be opened leaves text empty and so gives no events.
  ReadWholeFile(StatePath(L"requests.log"), text);
  std::vector<std::pair<std::size_t, std::string>> events;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // A line "12 GET /a" becomes the pair 12 and "GET /a"; a line without a space is skipped.
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    events.emplace_back(std::stoul(line.substr(0, space)), line.substr(space + 1));
  }
  return events;
}

std::size_t TestServer::Mark() const {
  const auto events = ReadEvents();
  return events.empty() ? 0 : events.back().first;
}

std::vector<std::string> TestServer::EventsSince(std::size_t mark) const {
  // An empty text is found at position 0 of every event, so only the mark filters.
  return EventsWith(mark, std::string());
}

std::vector<std::string> TestServer::EventsWith(std::size_t mark, const std::string& text) const {
  std::vector<std::string> found;
  for (const auto& [seq, event] : ReadEvents()) {
    if (seq > mark && event.find(text) != std::string::npos) found.push_back(event);
  }
  return found;
}

std::vector<double> TestServer::EventSecondsWith(std::size_t mark, const std::string& text) const {
  std::string times;
  // Times are kept in a log of their own and joined to the events by sequence number.
  ReadWholeFile(StatePath(L"times.log"), times);
  std::map<std::size_t, double> secondsOf;
  std::istringstream lines(times);
  std::size_t seq = 0;
  double seconds = 0;
  while (lines >> seq >> seconds) secondsOf[seq] = seconds;
  std::vector<double> found;
  for (const auto& [eventSeq, event] : ReadEvents()) {
    if (eventSeq > mark && event.find(text) != std::string::npos) found.push_back(secondsOf[eventSeq]);
  }
  return found;
}

std::size_t TestServer::LastSeqWith(const std::string& text) const {
  std::size_t last = 0;
  for (const auto& [seq, event] : ReadEvents()) {
    // Later matches overwrite earlier ones, so the last in file order remains.
    if (event.find(text) != std::string::npos) last = seq;
  }
  return last;
}

std::string TestServer::PostBody(std::size_t seq) const {
  std::string bytes;
  ReadWholeFile(StatePath(L"bodies\\" + std::to_wstring(seq) + L".bin"), bytes);
  return bytes;
}

void TestServer::SetFault(const std::string& lines) const { WriteWholeFile(StatePath(L"fault"), lines); }

void TestServer::SetLink(std::uint64_t perConnection, std::uint64_t total, int latencyMs) const {
  WriteWholeFile(StatePath(L"link"), "per-connection " + std::to_string(perConnection) + "\ntotal " +
                                         std::to_string(total) + "\nlatency " + std::to_string(latencyMs) + "\n");
}

std::vector<TestServer::Body> TestServer::BodiesSince(std::size_t mark) const {
  std::string text;
  ReadWholeFile(StatePath(L"connections.log"), text);
  std::vector<Body> bodies;
  std::istringstream lines(text);
  Body body;
  while (lines >> body.connection >> body.seq >> body.path >> body.status >> body.first >> body.sent >> body.began >>
         body.ended) {
    if (body.seq > mark) bodies.push_back(body);
  }
  return bodies;
}

void TestServer::RefuseNext(int count) const { WriteWholeFile(StatePath(L"refuse"), std::to_string(count)); }

void TestServer::HoldFiles(bool on) const {
  if (on) {
    // The file is empty because its presence alone is the signal; deleting it ends the hold.
    WriteWholeFile(StatePath(L"hold"), "");
  } else {
    ::DeleteFileW(StatePath(L"hold").c_str());
  }
}

std::wstring TestServer::ReplyPath(const std::string& name) const {
  return StatePath(L"replies\\" + std::wstring(name.begin(), name.end()));
}

void TestServer::SetReply(const std::string& name, const std::string& bytes) const {
  WriteWholeFile(ReplyPath(name), bytes);
}

void TestServer::RemoveReply(const std::string& name) const { ::DeleteFileW(ReplyPath(name).c_str()); }

std::string TestServer::Pattern(std::uint64_t offset, std::size_t size) {
  constexpr std::uint64_t kPeriod = 65521;  // as PATTERN_PERIOD in test_server.py
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // Each byte depends only on its absolute offset, so separately fetched ranges can be checked
    // alone or joined. Offset 65520 gives 213 and offset 65521 starts again with 0. The k / 251
    // term keeps the bytes from repeating every 256: offset 0 gives 0, offset 256 gives 1.
    const std::uint64_t k = (offset + i) % kPeriod;
    bytes[i] = static_cast<char>((k * 131 + k / 251) & 0xFF);
  }
  return bytes;
}

}  // namespace testing_support
