// DetectProxy with manual Internet settings written into the prefix, and a
// WinHTTP download through the test proxy. Runs alone: the settings are the
// whole prefix's.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/detect_proxy.h"
#include "net/winhttp_client.h"
#include "net/winhttp_download.h"
#include "sys/handles.h"
#include "tests/support/log_tail.h"
#include "tests/support/test_server_client.h"
#include "tests/support/under_wine.h"
#include "tests/support/win_temp_dir.h"

namespace {

using testing_support::RunningUnderWine;
using testing_support::TestServer;

const auto* const kLogFile = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"net_proxy_test"));

constexpr wchar_t kConnectionsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
constexpr wchar_t kSettingsValue[] = L"DefaultConnectionSettings";

// Flags of the stored connection settings.
constexpr DWORD kDirect = 0x1;
constexpr DWORD kUseProxy = 0x2;
constexpr DWORD kUseScript = 0x4;

// The current user's connection settings as the Internet control panel stores
// them; the value that was there before is put back at the end.
class InternetSettings {
 public:
  InternetSettings() {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, kConnectionsKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key_.put(),
                      nullptr);
    DWORD size = 0;
    hadValue_ = ::RegQueryValueExW(key_.get(), kSettingsValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (hadValue_) {
      saved_.resize(size);
      ::RegQueryValueExW(key_.get(), kSettingsValue, nullptr, nullptr, saved_.data(), &size);
    }
  }
  ~InternetSettings() {
    if (hadValue_) {
      ::RegSetValueExW(key_.get(), kSettingsValue, 0, REG_BINARY, saved_.data(), static_cast<DWORD>(saved_.size()));
    } else {
      ::RegDeleteValueW(key_.get(), kSettingsValue);
    }
  }

  void Set(DWORD flags, const std::string& proxy, const std::string& bypass, const std::string& script) {
    std::vector<BYTE> blob;
    auto put32 = [&blob](DWORD v) {
      const BYTE* p = reinterpret_cast<const BYTE*>(&v);
      blob.insert(blob.end(), p, p + sizeof(v));
    };
    auto putText = [&](const std::string& text) {
      put32(static_cast<DWORD>(text.size()));
      blob.insert(blob.end(), text.begin(), text.end());
    };
    put32(0x46);  // version of the layout
    put32(++counter_);
    put32(flags);
    putText(proxy);
    putText(bypass);
    putText(script);
    blob.resize(blob.size() + 32, 0);
    ASSERT_EQ(::RegSetValueExW(key_.get(), kSettingsValue, 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size())),
              ERROR_SUCCESS);
  }

 private:
  sys::UniqueRegKey key_;
  bool hadValue_ = false;
  std::vector<BYTE> saved_;
  DWORD counter_ = 100;
};

class DetectProxyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.available()) << "run through tests/support/test_server.py"; }

  TestServer server_;
  InternetSettings settings_;
};

TEST_F(DetectProxyTest, ManualSettingsGiveTheirKind) {
  const std::string proxy = server_.ProxyAddress();
  struct Case {
    const char* name;
    DWORD flags;
    std::string setting;
    std::string bypassSetting;
    int kind;
    std::string proxy;
    std::string bypass;
  };
  const Case cases[] = {
      {"per-scheme list", kDirect | kUseProxy, "http=" + proxy + ";https=127.0.0.1:9", "", 2, proxy, ""},
      {"one proxy with bypass", kDirect | kUseProxy, proxy, "<local>;*.example", 2, proxy, "<local>;*.example"},
      {"socks only", kDirect | kUseProxy, "socks=127.0.0.1:1080", "", 5, "127.0.0.1:1080", ""},
      {"none", kDirect, "", "", 0, "", ""},
  };
  const std::wstring url = server_.HttpUrl(L"/file/10");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.Set(c.flags, c.setting, c.bypassSetting, "");
    int kind = -7;
    std::string proxyText;
    std::string bypassText;
    EXPECT_EQ(DetectProxy(url, kind, proxyText, bypassText), c.kind);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(proxyText, c.proxy);
    EXPECT_EQ(bypassText, c.bypass);
  }
}

TEST_F(DetectProxyTest, WinHttpDownloadGoesThroughTheManualProxy) {
  struct Case {
    const char* name;
    std::string setting;
    bool throughProxy;
  };
  const Case cases[] = {
      {"per-scheme list", "http=" + server_.ProxyAddress() + ";https=127.0.0.1:9", true},
      {"socks only: no proxy on the session", "socks=127.0.0.1:9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.Set(kDirect | kUseProxy, c.setting, "", "");
    testing_support::WinTempDir temp;
    const std::size_t mark = server_.Mark();
    const std::wstring url = L"http://localhost:" + std::to_wstring(server_.httpPort()) + L"/file/4000";
    std::string code;
    std::wstring message;
    float progress = 0;
    ASSERT_EQ(WinHTTP_DowndLoadFile(code, message, url, temp.Child(L"t.bin"), nullptr, &progress), 1);
    std::string bytes;
    testing_support::ReadWholeFile(temp.Child(L"t.bin"), bytes);
    EXPECT_TRUE(bytes == TestServer::Pattern(0, 4000));
    const std::string carried = "proxy carried GET http://localhost:" + std::to_string(server_.httpPort()) + "/file/4000";
    EXPECT_EQ(server_.EventsWith(mark, carried).size(), c.throughProxy ? 1u : 0u);
    EXPECT_EQ(server_.EventsWith(mark, "winhttp GET /file/4000").size(), 1u);
  }
}

// WinHttpClient after a failed send: the direct connection is refused (nothing
// listens on port 1), the manual proxy of the user's settings is set on the
// request, and the next try goes through it, adding the extra headers once
// more, joined to the first copy by a semicolon. The proxy cannot reach the
// target either and answers 502: a response of any status ends the call.
TEST_F(DetectProxyTest, ClientTriesTheManualProxyAfterAFailedSend) {
  settings_.Set(kDirect | kUseProxy, server_.ProxyAddress(), "", "");
  const std::size_t mark = server_.Mark();
  WinHttpClient client(L"http://127.0.0.1:1/report");
  client.extraHeaders = L"Content-Type:application/octet-stream";
  const bool sent = client.SendRequest(L"POST", "abcde", 5);
  if (!sent && RunningUnderWine() && server_.EventsSince(mark).empty()) {
    // Wine 8.0 reads the settings and accepts WINHTTP_OPTION_PROXY on the
    // request, but its request_set_option only prints a "fixme" for it (seen
    // with WINEDEBUG=+winhttp): every try connects to port 1 directly again.
    EXPECT_EQ(client.GetLastErrorCode(), static_cast<DWORD>(ERROR_WINHTTP_CANNOT_CONNECT));
    GTEST_SKIP() << "Wine ignores a proxy set on a request";
  }
  EXPECT_TRUE(sent);
  EXPECT_EQ(client.GetStatusText(), L"502");
  EXPECT_EQ(server_.EventsWith(mark, "proxy carried POST http://127.0.0.1:1/report "
                                     "type=application/octet-stream; application/octet-stream")
                .size(),
            1u)
      << testing::PrintToString(server_.EventsSince(mark));
}

TEST_F(DetectProxyTest, AutomaticConfigurationScript) {
  struct Case {
    const char* name;
    std::string script;
    int result;
    int kind;
    std::string proxy;
  };
  const Case cases[] = {
      {"script names a proxy", "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:3128\"; }", 1, 1,
       "127.0.0.1:3128"},
      {"script says direct", "function FindProxyForURL(url, host) { return \"DIRECT\"; }", -1, -7, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A script of its own name each time: the system keeps scripts it fetched.
    const std::string name = "proxy" + std::to_string(&c - cases) + ".pac";
    server_.SetReply(name, c.script);
    settings_.Set(kDirect | kUseScript, "", "", "http://127.0.0.1:" + std::to_string(server_.httpPort()) + "/reply/" +
                                                    name);
    int kind = -7;
    std::string proxyText;
    std::string bypassText;
    EXPECT_EQ(DetectProxy(server_.HttpUrl(L"/file/10"), kind, proxyText, bypassText), c.result);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(proxyText, c.proxy);
  }
}

// A script behind a challenge for Windows credentials, as any WPAD answerer
// on a hotspot can send: the credentials never go out, so there is no script
// and the manual settings (none here) decide. On Windows this proves that
// the discovery does not log on by itself; Wine's discovery never does.
TEST_F(DetectProxyTest, ScriptBehindACredentialChallengeGetsNoCredentials) {
  server_.SetReply("challenged.pac", "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:3128\"; }");
  settings_.Set(kDirect | kUseScript, "", "",
                "http://127.0.0.1:" + std::to_string(server_.httpPort()) + "/challenge/reply/challenged.pac");
  const std::size_t mark = server_.Mark();
  int kind = -7;
  std::string proxyText;
  std::string bypassText;
  EXPECT_EQ(DetectProxy(server_.HttpUrl(L"/file/10"), kind, proxyText, bypassText), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(proxyText, "");
  EXPECT_FALSE(server_.EventsWith(mark, "GET /challenge/reply/challenged.pac").empty())
      << testing::PrintToString(server_.EventsSince(mark));
  EXPECT_TRUE(server_.EventsWith(mark, "auth=").empty()) << testing::PrintToString(server_.EventsSince(mark));
}

// The report's client asks the same script after a failed send: no
// credentials for it either.
TEST_F(DetectProxyTest, ClientsScriptBehindACredentialChallengeGetsNoCredentials) {
  server_.SetReply("challenged.pac", "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:3128\"; }");
  settings_.Set(kDirect | kUseScript, "", "",
                "http://127.0.0.1:" + std::to_string(server_.httpPort()) + "/challenge/reply/challenged.pac");
  const std::size_t mark = server_.Mark();
  WinHttpClient client(L"http://127.0.0.1:1/report");
  EXPECT_FALSE(client.SendRequest(L"POST", "abcde", 5));
  if (RunningUnderWine() && server_.EventsSince(mark).empty()) {
    // Wine 8.0 asks for no script here (automatic detection and the script
    // URL together): this runs on Windows.
    GTEST_SKIP() << "Wine asks no configuration script after a failed send";
  }
  EXPECT_FALSE(server_.EventsWith(mark, "GET /challenge/reply/challenged.pac").empty())
      << testing::PrintToString(server_.EventsSince(mark));
  EXPECT_TRUE(server_.EventsWith(mark, "auth=").empty()) << testing::PrintToString(server_.EventsSince(mark));
}

}  // namespace
