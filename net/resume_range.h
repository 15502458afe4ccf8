// Continuing a download that broke off part way: the Range request, and what
// the answer allows. No Windows API here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/byte_ranges.h"

namespace net {

// What the answer that started the file said about it, kept between the
// attempts (the transports of one download and the person's retry). An empty
// validator means the file cannot be continued: it starts over.
struct ResumeState {
  std::wstring url;        // the download it belongs to
  std::wstring path;
  std::string validator;   // the ETag, else Last-Modified
  std::uint64_t total = 0;  // the whole body's length
  // What the file holds of the download when an attempt wrote at offsets
  // (several connections); empty: the file's bytes from its start.
  ByteRanges held;
  bool appended = false;    // an attempt of this download continued the file

  // Forgets what it knew unless it belongs to this download.
  void BindTo(const std::wstring& forUrl, const std::wstring& forPath);
  void Forget();
};

// The request of one attempt.
struct RangePlan {
  bool resume = false;
  std::uint64_t from = 0;  // bytes already on disk, kept when resuming
  std::string range;       // "bytes=N-"
  std::string ifRange;     // the validator
};

// Resumes when the state has a validator and a total, and the file holds
// some but not all of it from its start: a transport that asks for the rest
// in one part continues the bytes before the first hole (and cuts the file
// there).
RangePlan PlanRange(const ResumeState& state, std::uint64_t bytesOnDisk);

// The final answer's headers that matter here (lower-case names).
struct AnswerHeaders {
  long status = 0;
  std::string contentRange;
  std::string etag;
  std::string lastModified;
  std::string contentEncoding;
  std::uint64_t contentLength = 0;
  bool lengthKnown = false;

  // No Content-Encoding, or "identity": the bytes are the file's.
  bool IdentityBody() const;

  // One header line as received ("HTTP/1.1 206 Partial Content" starts a new
  // answer: a redirect's headers come before the final ones).
  void TakeLine(std::string_view line);
};

enum class RangeVerdict {
  kAppend,     // 206 for exactly the bytes asked: write after them
  kStartOver,  // a whole body: empty the file and write from the start
  kRefuse,     // a part that is not the one asked for: the body is no use
};

// What a later request may name in If-Range: the answer's strong ETag, else
// its Last-Modified; empty when it has neither.
std::string ValidatorOf(const AnswerHeaders& answer);

// What to do with the answer's body. A whole body records its validator and
// length in state (or forgets, when there is none, or it is encoded); a
// refused part forgets, so that the next attempt starts over. Afterwards the
// file's bytes from its start are what counts.
RangeVerdict DecideRange(const RangePlan& plan, const AnswerHeaders& answer, ResumeState& state);

// "bytes FIRST-LAST/TOTAL"; false for anything else ("*" totals included).
bool ParseContentRange(std::string_view text, std::uint64_t& first, std::uint64_t& last, std::uint64_t& total);

}  // namespace net
