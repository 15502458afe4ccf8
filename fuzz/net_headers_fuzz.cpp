// Lengths, ranges and proxy lists as they come from the network and the
// settings: parsing must neither overflow nor disagree with a plain reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/curl_proxy.h"
#include "net/http_length.h"
#include "net/proxy_list.h"
#include "net/resume_range.h"
#include "net/response_buffer.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool AllDigits(const std::wstring& text) {
  // Empty text counts as no number, which keeps it out of the comparison with strtoull.
  if (text.empty()) return false;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each byte becomes one wide character from 0 to 255; nothing is decoded.
  const std::wstring wide(data, data + size);

  std::uint64_t length = 0;
  const bool parsed = net::ParseDecimalLength(wide, length);
  // Longer numbers are not compared, because they may exceed 64 bits, where strtoull only returns
  // its maximum.
  if (AllDigits(wide) && wide.size() <= 19) {
    Check(parsed);  // up to 19 digits always fit in 64 bits
    Check(length == std::strtoull(std::string(wide.begin(), wide.end()).c_str(), nullptr, 10));
  }

  // Starting at -1 exposes a success that never set the value.
  std::int32_t declared = -1;
  if (net::FindContentLength(wide, declared)) Check(declared >= 0);

  std::string proxy = net::LimitProxyText(std::string(data, data + size));
  Check(proxy.size() <= net::kProxyTextMax);
  const int kind = net::ChooseManualProxy(proxy);
  Check(kind == net::kProxyManual || kind == net::kProxySocks);
  Check(proxy.size() <= net::kProxyTextMax);

  // A range the answer names is continued only when it is exactly the rest.
  const std::string text(data, data + size);
  std::uint64_t first = 0, last = 0, total = 0;
  // Positions count from 0, so with a total of 100 the highest last is 99.
  if (net::ParseContentRange(text, first, last, total)) Check(first <= last && last < total);
  net::AnswerHeaders answer;
  // The <= also passes on an empty final line: "a\n" gives "a" and then "".
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find('\n', start);
    answer.TakeLine(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  net::ResumeState state;
  state.validator = "\"v\"";
  state.total = 1000;
  const net::RangePlan plan = net::PlanRange(state, 400);
  // Appending is accepted only for status 206 with the total still at 1000 after the decision.
  if (net::DecideRange(plan, answer, state) == net::RangeVerdict::kAppend) {
    Check(answer.status == 206 && state.total == 1000);
  }
  const std::string curlProxy = net::CurlProxyFor(net::kProxyManual, text, text, text);
  Check(curlProxy.empty() || curlProxy.rfind("http://", 0) == 0);

  net::ResponseBuffer body;
  // The data picks the step, from 1 to 256, so the loop ends. Each append takes the whole
  // remainder: bytes 2, 0, 0, 5 append 4 bytes at offset 0, then 1 at offset 3.
  for (std::size_t offset = 0; offset < size; offset += 1 + data[offset]) {
    Check(body.Append(data + offset, size - offset));
  }
  return 0;
}
