// The test program's side of tests/support/test_server.py: the servers'
// addresses from the environment, their event log and their control files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class TestServer {
 public:
  // Reads LANQI_TEST_*_PORT and LANQI_TEST_SERVER_STATE.
  TestServer();

  // False when the program was not started by test_server.py.
  bool available() const { return httpPort_ != 0; }

  std::wstring HttpUrl(const std::wstring& path) const;       // http://127.0.0.1:PORT + path
  std::wstring HttpsUrl(const std::wstring& path) const;      // https://localhost:PORT + path
  std::wstring UntrustedUrl(const std::wstring& path) const;  // https://localhost:PORT + path
  std::string ProxyAddress() const;                           // 127.0.0.1:PORT
  int httpPort() const { return httpPort_; }

  // Number of events logged so far; pass it to EventsSince.
  std::size_t Mark() const;
  // Event texts (without their sequence numbers) after mark, in order.
  std::vector<std::string> EventsSince(std::size_t mark) const;
  // Events after mark that contain text.
  std::vector<std::string> EventsWith(std::size_t mark, const std::string& text) const;
  // The body of the POST logged at sequence number seq.
  std::string PostBody(std::size_t seq) const;
  // When the server recorded the events after mark that contain text, in
  // seconds of its monotonic clock: only differences mean something.
  std::vector<double> EventSecondsWith(std::size_t mark, const std::string& text) const;
  // Sequence number of the last event containing text, 0 when none.
  std::size_t LastSeqWith(const std::string& text) const;

  // The next count connections to any server are reset on accept.
  void RefuseNext(int count) const;
  // While on, requests for files wait without an answer (a stalled server).
  void HoldFiles(bool on) const;
  // Faults for the next bodies of .zip files and of /file/SIZE, one line
  // each ("drop N", "stall N", "corrupt", "whole [N]"; see test_server.py).
  void SetFault(const std::string& lines) const;
  // The link's caps in bytes/s, each 0 for none: per connection, and for
  // all connections together; and the milliseconds each answer waits.
  void SetLink(std::uint64_t perConnection, std::uint64_t total, int latencyMs = 0) const;
  // A body the server sent (connections.log): which connection carried
  // which part of which path, and when (seconds of its monotonic clock).
  struct Body {
    std::size_t connection = 0;
    std::size_t seq = 0;
    std::string path;
    int status = 0;
    std::uint64_t first = 0;
    std::uint64_t sent = 0;
    double began = 0;
    double ended = 0;
  };
  // The bodies of the requests logged after mark.
  std::vector<Body> BodiesSince(std::size_t mark) const;
  // Bytes served by /reply/name ("report": also by /); without them, 404.
  void SetReply(const std::string& name, const std::string& bytes) const;
  void RemoveReply(const std::string& name) const;

  // The servers' body pattern, bytes [offset, offset + size).
  static std::string Pattern(std::uint64_t offset, std::size_t size);

 private:
  std::wstring StatePath(const std::wstring& relative) const;
  std::wstring ReplyPath(const std::string& name) const;
  std::vector<std::pair<std::size_t, std::string>> ReadEvents() const;

  int httpPort_ = 0;
  int httpsPort_ = 0;
  int untrustedPort_ = 0;
  int proxyPort_ = 0;
  std::wstring stateDir_;  // Windows form of the state folder
};

}  // namespace testing_support
