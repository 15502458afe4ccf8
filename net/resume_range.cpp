#include "net/resume_range.h"

#include <algorithm>
#include <cctype>

namespace net {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char may hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Decimal digits only, no wrap-around.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since an unsigned wrap would go unnoticed. With
    // 1844674407370955161 read so far, a next digit of 5 just fits and a 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

}  // namespace

void ResumeState::BindTo(const std::wstring& forUrl, const std::wstring& forPath) {
  if (forUrl == url && forPath == path) return;
  Forget();
  url = forUrl;
  path = forPath;
}

void ResumeState::Forget() {
  validator.clear();
  total = 0;
  held = ByteRanges();
}

RangePlan PlanRange(const ResumeState& state, std::uint64_t bytesOnDisk) {
  RangePlan plan;
  const std::uint64_t from = state.held.empty() ? bytesOnDisk : std::min(bytesOnDisk, state.held.PrefixEnd());
  if (state.validator.empty() || state.total == 0 || from == 0 || from >= state.total) return plan;
  plan.resume = true;
  plan.from = from;
  plan.range = "bytes=" + std::to_string(from) + "-";
  plan.ifRange = state.validator;
  return plan;
}

void AnswerHeaders::TakeLine(std::string_view line) {
  line = Trim(line);
  if (line.size() > 5 && SameLetters(line.substr(0, 5), "HTTP/")) {
    *this = AnswerHeaders();
    const std::size_t space = line.find(' ');
    std::uint64_t code = 0;
    // Takes the three characters after the first space, so "HTTP/2 200" gives 200. A code that is
    // not a number leaves status at 0.
    if (space != std::string_view::npos && ParseNumber(line.substr(space + 1, 3), code)) status = static_cast<long>(code);
    return;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = Trim(line.substr(0, colon));
  const std::string value(Trim(line.substr(colon + 1)));
  if (SameLetters(name, "content-range")) {
    contentRange = value;
  } else if (SameLetters(name, "etag")) {
    etag = value;
  } else if (SameLetters(name, "last-modified")) {
    lastModified = value;
  } else if (SameLetters(name, "content-encoding")) {
    contentEncoding = value;
  } else if (SameLetters(name, "content-length")) {
    // A bad value such as "12x" leaves 12 in contentLength, so lengthKnown must be checked before
    // the length is used.
    lengthKnown = ParseNumber(value, contentLength);
  }
}

bool AnswerHeaders::IdentityBody() const {
  return contentEncoding.empty() || SameLetters(contentEncoding, "identity");
}

bool ParseContentRange(std::string_view text, std::uint64_t& first, std::uint64_t& last, std::uint64_t& total) {
  text = Trim(text);
  if (text.size() < 6 || !SameLetters(text.substr(0, 6), "bytes ")) return false;
  text = Trim(text.substr(6));
  const std::size_t dash = text.find('-');
  const std::size_t slash = text.find('/');
  // The order matters: with the slash first, the length of the middle number below would wrap.
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) return false;
  if (!ParseNumber(text.substr(0, dash), first) || !ParseNumber(text.substr(dash + 1, slash - dash - 1), last) ||
      !ParseNumber(text.substr(slash + 1), total))
    return false;
  // last is the position of the final byte, so it stays below total: "400-999/1000" passes,
  // "400-1000/1000" does not.
  return first <= last && last < total;
}

std::string ValidatorOf(const AnswerHeaders& answer) {
  // If-Range takes only a strong tag: a weak one ("W/...") gives way to the date.
  const bool strongTag = !answer.etag.empty() && answer.etag.rfind("W/", 0) != 0;
  return strongTag ? answer.etag : answer.lastModified;
}

RangeVerdict DecideRange(const RangePlan& plan, const AnswerHeaders& answer, ResumeState& state) {
  if (answer.status == 206) {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t total = 0;
    const bool fits = plan.resume && ParseContentRange(answer.contentRange, first, last, total) &&
                      first == plan.from && total == state.total && last + 1 == total;
    if (fits) {
      state.held = ByteRanges();
      return RangeVerdict::kAppend;
    }
    state.Forget();
    return RangeVerdict::kRefuse;
  }
  // A whole body: what it says decides whether a later attempt may continue
  // it. An encoded body's validator names bytes other than those on disk.
  state.Forget();
  if (answer.IdentityBody() && answer.lengthKnown && answer.contentLength > 0) {
    state.validator = ValidatorOf(answer);
    state.total = state.validator.empty() ? 0 : answer.contentLength;
  }
  return RangeVerdict::kStartOver;
}

}  // namespace net
