/*
 * Posts a block of bytes and hands back the body of a 200 answer. An attempt without an answer is
 * repeated once after a pause; an answer that arrived ends the loop, accepted or not. The caller's
 * response text is written only on success.
 */
#include <windows.h>

#include <algorithm>

#include "net/transfer_messages.h"
#include "net/utf8_text.h"
#include "net/winhttp_client.h"
#include "net/post_data.h"
#include "sys/public_function.h"

namespace {

constexpr int kAttempts = 2;
constexpr DWORD kPauseAfterFirstFailureMs = 1000;

}  // namespace

bool CPublicFunction::PostData(const std::string& url, const std::string& body, std::string& response) {
  if (body.empty() || url.empty()) return false;

  WinHttpClient client(net::WideFromAnsi(url));
  client.extraHeaders = L"Content-Type:application/octet-stream";
  client.resolveTimeout = 0;
  client.connectTimeout = 5000;
  client.sendTimeout = 2000;
  client.receiveTimeout = 10000;

  for (int attempt = 1;;) {
    if (client.SendRequest(L"POST", body.data(), static_cast<std::uint32_t>(body.size()))) {
      const net::ResponseBuffer* received = client.GetResponseBody();
      const std::int32_t declared = client.GetResponseLength();
      const std::wstring status = client.GetStatusText();
      if (received && declared != 0 && status == L"200") {
        // A negative declared length becomes a huge unsigned one, so that the received count wins:
        // -1 turns into 4294967295.
        const std::size_t count = std::min<std::size_t>(static_cast<std::uint32_t>(declared), client.GetReceivedLength());
        response.assign(received->data(), count);
        return true;
      }
      // A response that arrived is not asked for again.
      WriteLog(net::PostFailedText(attempt, url, body.size(), declared, _wtoi(status.c_str())));
      return false;
    }
    // Only the first failure waits; after the last one there is nothing left to wait for.
    if (attempt == 1) ::Sleep(kPauseAfterFirstFailureMs);
    if (++attempt > kAttempts) {
      WriteLog(net::PostGaveUpText(attempt, url, body.size(), client.GetLastErrorCode()));
      return false;
    }
  }
}
