// The libcurl attempt into a file: one request first, from the first byte
// the file lacks; when its answer proves that the server gives parts of the
// file (206, the same file as any bytes already on disk, a validator for
// If-Range) and much is left, more connections ask for the rest in slices
// (slice_plan.h), all on this thread through libcurl's multi interface. Each
// part is written where it belongs in the file. Anything else, a whole body
// (200) included, goes on over the one connection as before.
#include "net/curl_download.h"

#include "net/curl_transfer.h"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "net/arrival_listener.h"
#include "net/byte_ranges.h"
#include "net/curl_init.h"
#include "net/download_progress.h"
#include "net/resume_range.h"
#include "net/slice_plan.h"
#include "net/stall_watch.h"
#include "net/transfer_limits.h"
#include "net/transfer_messages.h"
#include "net/utf8_text.h"
#include "sys/handles.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"
#include "sys/text_codec.h"

namespace {

constexpr int kFileOpenFailed = 93;
// Body bytes gathered before they are written: each write is a system call.
constexpr std::size_t kWriteBufferBytes = 256 * 1024;
// How long the loop waits on the sockets before it looks at the flag, the
// stall limits and the free connections again.
constexpr int kPollMs = 100;
// Parts that break off one after another with nothing arriving between
// them: the server does not give them, and the attempt ends.
constexpr int kFailuresWithoutProgress = 3;
constexpr DWORD kAttemptLimitMs = 5000u * 1000u;

constexpr wchar_t kLogRangeRefused[] = L"[DownloadFileByCurl] the server sent another part than asked for: ";
constexpr wchar_t kLogEncodedPart[] = L"[DownloadFileByCurl] the server sent an encoded part: ";

enum class Mode {
  kFirst,   // the first request's answer is not known yet
  kSliced,  // parts, as the plan cuts them
  kWhole,   // one body from the file's start, on one connection
};

class FileDownload;

// One connection's request: the whole body, or a part of the file.
struct Request {
  FileDownload* owner = nullptr;
  net::UniqueCurl curl;
  net::UniqueCurlList headers;
  bool inMulti = false;
  int slice = 0;              // the plan's slice, 0 outside the plan
  std::uint64_t first = 0;    // where its body goes in the file
  std::uint64_t asked = 0;    // one past the last byte asked for; 0: to the end
  net::AnswerHeaders answer;
  bool decided = false;       // its answer was judged at the first body byte
  std::uint64_t received = 0;  // body bytes taken
  std::uint64_t written = 0;   // of them on disk
  std::vector<char> pending;   // taken, not yet written
  net::StallWatch stall;
  bool cut = false;      // stopped where its slice now ends: no failure
  bool dropped = false;  // the file started over without it: its bytes go nowhere
  bool writeFailed = false;
};

class FileDownload {
 public:
  FileDownload(const std::wstring& url, const sys::PinnedPath& pin, const int* bWork, net::ResumeState& resume,
               const net::TransferLimits& limits, const net::SliceRules& rules, net::ArrivalListener* arrivals,
               const net::RootStore* roots)
      : url_(url),
        narrowUrl_(WideToGbk(url.c_str())),
        pin_(pin),
        bWork_(bWork),
        resume_(resume),
        limits_(limits),
        rules_(rules),
        arrivals_(arrivals),
        prefetch_(net::kTlsPrefetchBytes),
        floor_(limits.floor),
        connections_(std::max(1, rules.connections)) {
    if (roots && roots->loaded()) {
      roots_ = roots;
    } else {
      ownRoots_.Load();
    }
  }
  FileDownload(const FileDownload&) = delete;
  FileDownload& operator=(const FileDownload&) = delete;
  ~FileDownload() { Stop(); }

  // True when the file is whole; else code and httpStatus as the failure
  // message shows them (code 0 with the status of an HTTP refusal).
  bool Run(int& code, long& httpStatus);

  // The callbacks.
  size_t TakeBody(Request& request, const char* data, size_t size);
  void TakeHeaderLine(Request& request, std::string_view line) { request.answer.TakeLine(line); }
  net::TlsRecordPrefetch& prefetch() { return prefetch_; }

 private:
  bool OpenExisting();
  bool OpenTarget();
  Request& NewRequest();
  void Send(Request& request, std::uint64_t first, std::uint64_t end, bool acceptEncoded);
  void SendSlice(Request& request, const net::Slice& slice);
  void FillConnections();
  bool Decide(Request& request);
  bool DecideFirst(Request& request);
  bool DecidePart(Request& request);
  void BeginSlices();
  bool StartOver(Request& request);
  bool Flush(Request& request);
  void Publish();
  void Finished(Request& request, CURLcode code);
  bool Retry(Request& request, int code, long status);
  bool Fail(int code, long status);
  bool Watch();
  void Stop();
  void RememberState();
  std::uint64_t Total() const { return plan_ ? plan_->total() : wholeTotal_; }

  const std::wstring& url_;
  const std::string narrowUrl_;
  std::string proxy_;
  const sys::PinnedPath& pin_;
  const int* bWork_;
  net::ResumeState& resume_;
  const net::TransferLimits limits_;
  const net::SliceRules rules_;
  net::ArrivalListener* arrivals_;

  // Declared before the multi handle: its connections use them until they close.
  net::TlsRecordPrefetch prefetch_;
  net::RootStore ownRoots_;
  const net::RootStore* roots_ = &ownRoots_;
  net::UniqueCurlMulti multi_;
  std::vector<std::unique_ptr<Request>> requests_;
  sys::UniqueHandle file_;
  std::uint64_t bytesOnDisk_ = 0;

  Mode mode_ = Mode::kFirst;
  net::ByteRanges held_;       // on disk as the attempt began
  bool resumed_ = false;       // the first request continues held_ under the state's validator
  bool plainRetried_ = false;  // the first request was asked again without a range
  std::optional<net::SlicePlan> plan_;
  bool several_ = false;       // the plan needs more than the first request
  std::uint64_t wholeTotal_ = 0;
  std::string validator_;
  bool toldArrivals_ = false;

  // The attempt's rules: stall, drip, time, cancellation.
  net::StallWatch stall_;
  net::RateFloorWatch floor_;
  DWORD startMs_ = 0;
  std::uint64_t receivedAll_ = 0;
  int connections_;
  int failuresWithoutProgress_ = 0;
  std::uint64_t heldAtFailure_ = 0;

  bool failed_ = false;
  int code_ = CURLE_OK;
  long status_ = 0;
  bool tooSlow_ = false;
  bool stalled_ = false;
  net::BodyVerdict refused_ = net::BodyVerdict::kGo;
};

size_t OnHeaderLine(char* data, size_t size, size_t count, void* context) {
  auto* request = static_cast<Request*>(context);
  request->owner->TakeHeaderLine(*request, std::string_view(data, size * count));
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* context) {
  auto* request = static_cast<Request*>(context);
  const size_t taken = request->owner->TakeBody(*request, data, size * count);
  net::DecryptAhead(request->curl.get(), request->owner->prefetch());
  return taken;
}

int OnTransferProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* request = static_cast<Request*>(context);
  net::ReadWaitingRecords(request->curl.get(), request->owner->prefetch());
  return 0;
}

// Writes at an offset of a file opened for synchronous writes.
bool WriteAt(HANDLE file, std::uint64_t offset, const char* data, std::size_t size) {
  while (size > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, data, chunk, &written, &at) || written == 0) return false;
    offset += written;
    data += written;
    size -= written;
  }
  return true;
}

bool TruncateAt(HANDLE file, std::uint64_t size) {
  LARGE_INTEGER at = {};
  at.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

bool FileExists(const sys::PinnedPath& pin) {
  if (sys::OpenNoFollow(pin.path(), FILE_READ_ATTRIBUTES, sys::kShareAll)) return true;
  const DWORD error = ::GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// The target through the handle it was checked by: never through a link
// planted in a per-user folder (sys/pinned_path.h). Its bytes stay until an
// answer tells whether they are continued.
bool FileDownload::OpenExisting() {
  file_ = pin_.OpenForWriting(FILE_SHARE_READ | FILE_SHARE_WRITE, false);
  if (!file_) return false;
  LARGE_INTEGER size = {};
  bytesOnDisk_ = ::GetFileSizeEx(file_.get(), &size) && size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
  return true;
}

// A target that was missing is made by the first answer that delivers.
bool FileDownload::OpenTarget() { return file_ || OpenExisting(); }

Request& FileDownload::NewRequest() {
  requests_.push_back(std::make_unique<Request>());
  Request& request = *requests_.back();
  request.owner = this;
  request.curl.reset(curl_easy_init());
  return request;
}

// Asks for [first, end) (end 0: to the file's end); the first request of a
// fresh download may take an encoded whole body instead.
void FileDownload::Send(Request& request, std::uint64_t first, std::uint64_t end, bool acceptEncoded) {
  CURL* curl = request.curl.get();
  if (!curl) {
    Fail(CURLE_OUT_OF_MEMORY, 0);
    return;
  }
  request.first = first;
  request.asked = end;
  request.answer = net::AnswerHeaders();
  request.decided = false;
  request.received = 0;
  request.written = 0;
  request.pending.clear();
  request.stall = net::StallWatch(several_ ? rules_.sliceStallMs : net::kStallSeconds * 1000);
  request.cut = false;
  curl_easy_reset(curl);
  net::SetRequestOptions(curl, narrowUrl_, proxy_);
  net::UseRootStore(curl, *roots_);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  const std::string range = std::to_string(first) + "-" + (end != 0 ? std::to_string(end - 1) : std::string());
  if (!plainRetried_ || mode_ != Mode::kFirst) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  request.headers.reset();
  if (!validator_.empty()) {
    request.headers.reset(curl_slist_append(nullptr, ("If-Range: " + validator_).c_str()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request.headers.get());
  }
  // Parts are the file's own bytes: only a whole body may come encoded.
  if (acceptEncoded) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &request);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
  if (curl_multi_add_handle(multi_.get(), curl) == CURLM_OK) request.inMulti = true;
}

void FileDownload::SendSlice(Request& request, const net::Slice& slice) {
  request.slice = slice.id;
  Send(request, slice.first, slice.end, false);
}

// Free connections take the next slices.
void FileDownload::FillConnections() {
  if (mode_ != Mode::kSliced || failed_) return;
  int busy = 0;
  for (const auto& request : requests_) busy += request->inMulti ? 1 : 0;
  while (busy < connections_) {
    const std::optional<net::Slice> slice = plan_->Take(arrivals_ ? arrivals_->Wanted() : 0);
    if (!slice) return;
    Request* idle = nullptr;
    for (const auto& request : requests_) {
      if (!request->inMulti && !request->dropped) idle = request.get();
    }
    SendSlice(idle ? *idle : NewRequest(), *slice);
    ++busy;
  }
}

// At the delivering answer's first body byte (or its end, for an empty
// body): whether its bytes go into the file, and where.
bool FileDownload::Decide(Request& request) {
  request.decided = true;
  if (request.answer.status != 206) return StartOver(request);
  if (!request.answer.IdentityBody()) {
    CPublicFunction::WriteLog(kLogEncodedPart + net::WideFromUtf8(request.answer.contentEncoding));
    resume_.Forget();
    return Fail(CURLE_WRITE_ERROR, 0);
  }
  return mode_ == Mode::kFirst ? DecideFirst(request) : DecidePart(request);
}

// The first answer is a part: the same file as the bytes held (resumed) or
// the file from its start. It tells the file's size and, with a validator,
// lets the rest come as slices.
bool FileDownload::DecideFirst(Request& request) {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t total = 0;
  const bool parsed = net::ParseContentRange(request.answer.contentRange, first, last, total);
  const std::string offered = net::ValidatorOf(request.answer);
  // Without a validator, parts cannot be told to be of one file: only one
  // that runs to the end will do.
  const bool fits = parsed && first == request.first && (!resumed_ || total == resume_.total) &&
                    (resumed_ || !offered.empty() || last + 1 == total);
  if (!fits) {
    CPublicFunction::WriteLog(kLogRangeRefused + net::WideFromUtf8(request.answer.contentRange));
    resume_.Forget();
    return Fail(CURLE_WRITE_ERROR, 0);
  }
  if (limits_.maxBytes != 0 && total > limits_.maxBytes) {
    refused_ = net::BodyVerdict::kOverLimit;
    return Fail(CURLE_WRITE_ERROR, 0);
  }
  if (!OpenTarget()) return Fail(CURLE_WRITE_ERROR, 0);
  if (!resumed_) {
    held_ = net::ByteRanges();
    validator_ = offered;
    if (bytesOnDisk_ > 0 && !TruncateAt(file_.get(), 0)) return Fail(CURLE_WRITE_ERROR, 0);
  }
  resume_.appended = resumed_;
  mode_ = Mode::kSliced;
  net::SliceRules rules = rules_;
  if (validator_.empty()) rules.connections = 1;
  plan_.emplace(total, held_, rules);
  const net::Slice adopted = plan_->Adopt(request.first);
  request.slice = adopted.id;
  several_ = adopted.end - adopted.first < total - held_.Bytes();
  if (several_) {
    request.stall = net::StallWatch(rules_.sliceStallMs);
    BeginSlices();
  }
  return true;
}

void FileDownload::BeginSlices() {
  // Parts land anywhere: a sparse file is not filled with zeros up to each.
  DWORD returned = 0;
  ::DeviceIoControl(file_.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  const std::uint64_t total = plan_->total();
  CPublicFunction::WriteLog(L"[DownloadFileByCurl] " + std::to_wstring(connections_) + L" connections for the " +
                            std::to_wstring(total - held_.Bytes()) + L" bytes left of " + std::to_wstring(total) +
                            L": " + url_);
}

// A slice's answer must be the part asked for, or the start of it.
bool FileDownload::DecidePart(Request& request) {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t total = 0;
  const bool fits = net::ParseContentRange(request.answer.contentRange, first, last, total) &&
                    first == request.first && total == plan_->total() && last < request.asked;
  if (fits) {
    resume_.appended = resume_.appended || resumed_;
    return true;
  }
  CPublicFunction::WriteLog(kLogRangeRefused + net::WideFromUtf8(request.answer.contentRange));
  resume_.Forget();
  return Fail(CURLE_WRITE_ERROR, 0);
}

// A whole body: the file changed (If-Range failed) or the server gives no
// parts. Every other request is dropped, the file emptied, and this body
// written from the start on this one connection.
bool FileDownload::StartOver(Request& request) {
  for (const auto& other : requests_) {
    if (other.get() != &request) other->dropped = true;
  }
  if (!OpenTarget()) return Fail(CURLE_WRITE_ERROR, 0);
  const bool hadBytes = bytesOnDisk_ > 0 || (plan_ && !plan_->held().empty());
  if (hadBytes && !TruncateAt(file_.get(), 0)) return Fail(CURLE_WRITE_ERROR, 0);
  bytesOnDisk_ = 0;
  if (hadBytes && arrivals_) arrivals_->StartedOver();
  plan_.reset();
  held_ = net::ByteRanges();
  several_ = false;
  mode_ = Mode::kWhole;
  request.slice = 0;
  request.first = 0;
  request.stall = net::StallWatch();
  net::DecideRange(net::RangePlan(), request.answer, resume_);
  validator_ = resume_.validator;
  wholeTotal_ = request.answer.IdentityBody() && request.answer.lengthKnown ? request.answer.contentLength : 0;
  resume_.appended = false;
  return true;
}

// The count of bytes taken; a short one ends the request (CURLE_WRITE_ERROR):
// a refused answer, a body the limits refuse, a full disk, or the end of a
// slice that another connection now brings.
size_t FileDownload::TakeBody(Request& request, const char* data, size_t size) {
  if (request.dropped || failed_) return 0;
  // An error page (or a redirect's body) is no part of the download.
  if (!net::AnswerDelivers(request.answer.status)) return size;
  if (!request.decided && !Decide(request)) return 0;
  const net::BodyBounds bounds{net::AnnouncedBodyBytes(request.answer), request.first, limits_.maxBytes};
  const net::BodyVerdict verdict = net::CheckBody(bounds, request.received + size);
  if (verdict != net::BodyVerdict::kGo) {
    refused_ = verdict;
    Fail(CURLE_WRITE_ERROR, 0);
    return 0;
  }
  size_t take = size;
  if (request.slice != 0) {
    const std::uint64_t end = plan_->EndOf(request.slice);
    const std::uint64_t at = request.first + request.received;
    const std::uint64_t room = end > at ? end - at : 0;
    if (take > room) {
      take = static_cast<size_t>(room);
      request.cut = true;
    }
  }
  request.pending.insert(request.pending.end(), data, data + take);
  request.received += take;
  receivedAll_ += take;
  if (request.pending.size() >= kWriteBufferBytes && !Flush(request)) return 0;
  return take;
}

// The request's gathered bytes go to their place in the file.
bool FileDownload::Flush(Request& request) {
  if (request.pending.empty()) return true;
  if (!WriteAt(file_.get(), request.first + request.written, request.pending.data(), request.pending.size())) {
    request.writeFailed = true;
    return false;
  }
  request.written += request.pending.size();
  request.pending.clear();
  if (plan_ && request.slice != 0) plan_->Arrived(request.slice, request.written);
  Publish();
  return true;
}

// Progress of the whole file, and what is on disk for whoever follows it.
void FileDownload::Publish() {
  const std::uint64_t total = Total();
  net::ByteRanges held;
  if (plan_) {
    held = plan_->held();
  } else {
    for (const auto& request : requests_) {
      if (!request->dropped && request->written > 0) held.Add(request->first, request->first + request->written);
    }
  }
  net::StoreDownloadTotal(net::ClampToU32(total));
  float fraction = 0;
  LibCurlCallBack* listener = g_pLibCurlCallBack;
  if (listener && net::ProgressFraction(held.Bytes(), total, fraction)) listener->SetProgress(fraction);
  if (arrivals_) arrivals_->Arrived(held, total);
  toldArrivals_ = true;
}

bool FileDownload::Fail(int code, long status) {
  if (!failed_) {
    failed_ = true;
    code_ = code;
    status_ = status;
  }
  return false;
}

// A slice that broke off is asked for again (its bytes on disk stay), as
// long as the attempt keeps moving; a server that refuses the extra
// connections keeps the ones it serves.
bool FileDownload::Retry(Request& request, int code, long status) {
  const std::uint64_t held = plan_->held().Bytes();
  failuresWithoutProgress_ = held > heldAtFailure_ ? 1 : failuresWithoutProgress_ + 1;
  heldAtFailure_ = held;
  CPublicFunction::WriteLog(L"[DownloadFileByCurl] bytes " + std::to_wstring(request.first + request.written) + L"-" +
                            std::to_wstring(plan_->EndOf(request.slice)) + L" broke off (curl_code=" +
                            std::to_wstring(code) + L", http_code_=" + std::to_wstring(status) +
                            L") and are asked for again: " + url_);
  if (!net::AnswerDelivers(status) && status != 0) {
    int busy = 0;
    for (const auto& other : requests_) busy += other->inMulti && other.get() != &request ? 1 : 0;
    connections_ = std::max(1, std::min(connections_, busy));
  }
  if (failuresWithoutProgress_ > kFailuresWithoutProgress) return Fail(code, status);
  return true;
}

// A request's end: its slice done, cut short on purpose, or broken off.
void FileDownload::Finished(Request& request, CURLcode code) {
  curl_multi_remove_handle(multi_.get(), request.curl.get());
  request.inMulti = false;
  if (request.dropped) return;
  long status = 0;
  if (code == CURLE_OK) curl_easy_getinfo(request.curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // An answer without body bytes decides too: an empty whole body empties
  // the file, or makes it.
  if (code == CURLE_OK && !request.decided && net::AnswerDelivers(request.answer.status) && !Decide(request)) return;
  // The last gathered bytes reach the file here; losing them is a failure.
  // A transfer that worked but did not reach the disk whole is libcurl's
  // write error, so the report does not mistake it for an HTTP refusal.
  if (request.writeFailed || !Flush(request)) {
    Fail(CURLE_WRITE_ERROR, code == CURLE_OK ? status : 0);
    return;
  }
  if (failed_) return;
  const bool delivered = code == CURLE_OK && net::AnswerDelivers(status);
  if (mode_ == Mode::kSliced && status == 416) {
    resume_.Forget();
    Fail(code, status);
    return;
  }
  if (mode_ == Mode::kFirst) {
    // A fresh request for the file from its start that the server cannot
    // answer as a part (an empty file) is asked for once more, whole.
    if (code == CURLE_OK && status == 416 && !resumed_ && !plainRetried_) {
      plainRetried_ = true;
      Send(request, 0, 0, true);
      return;
    }
    if (request.answer.status == 416) resume_.Forget();
    if (!delivered) Fail(code, status);
    return;
  }
  if (mode_ == Mode::kWhole) {
    if (!delivered) Fail(code, code == CURLE_OK ? status : 0);
    else status_ = status;
    return;
  }
  status_ = delivered ? status : status_;
  const bool broke = !delivered && !(request.cut && code == CURLE_WRITE_ERROR);
  if (broke && (!several_ || !Retry(request, code, code == CURLE_OK ? status : 0))) {
    Fail(code, code == CURLE_OK ? status : 0);
  }
  plan_->Release(request.slice);
  request.slice = 0;
}

// The attempt's rules, checked as the loop turns: true while it goes on.
bool FileDownload::Watch() {
  const DWORD now = ::GetTickCount();
  if (net::Cancelled(bWork_)) return Fail(CURLE_ABORTED_BY_CALLBACK, 0);
  if (floor_.TooSlow(receivedAll_, now)) {
    tooSlow_ = true;
    return Fail(CURLE_OPERATION_TIMEDOUT, 0);
  }
  if (stall_.Stalled(receivedAll_, now) || now - startMs_ >= kAttemptLimitMs) {
    stalled_ = true;
    return Fail(CURLE_OPERATION_TIMEDOUT, 0);
  }
  // A slice whose connection went quiet while others move goes to another.
  for (const auto& request : requests_) {
    if (!request->inMulti || request->dropped || !several_) continue;
    if (request->stall.Stalled(request->received, now)) Finished(*request, CURLE_OPERATION_TIMEDOUT);
  }
  return !failed_;
}

void FileDownload::Stop() {
  for (const auto& request : requests_) {
    if (request->inMulti) curl_multi_remove_handle(multi_.get(), request->curl.get());
    request->inMulti = false;
  }
}

// What the next attempt continues from.
void FileDownload::RememberState() {
  if (mode_ == Mode::kSliced && plan_) {
    resume_.validator = validator_;
    resume_.total = plan_->total();
    resume_.held = validator_.empty() ? net::ByteRanges() : plan_->held();
    if (validator_.empty()) resume_.Forget();
  }
}

bool FileDownload::Run(int& code, long& httpStatus) {
  multi_.reset(curl_multi_init());
  code = CURLE_OUT_OF_MEMORY;
  if (!multi_) return false;
  curl_multi_setopt(multi_.get(), CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
  curl_multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(connections_));
  proxy_ = net::ProxyForUrl(url_, narrowUrl_);
  // What a file that is there holds of the download, as the state knows it.
  const bool exists = FileExists(pin_);
  code = kFileOpenFailed;
  if (exists && !OpenExisting()) return false;
  if (!resume_.validator.empty() && resume_.total > 0 && bytesOnDisk_ > 0) {
    held_ = resume_.held.empty() ? net::ByteRanges({{0, bytesOnDisk_}}) : resume_.held;
    held_ = held_.Below(std::min(bytesOnDisk_, resume_.total));
  }
  resumed_ = !held_.empty() && !held_.Holds(0, resume_.total);
  if (!resumed_) held_ = net::ByteRanges();
  validator_ = resumed_ ? resume_.validator : std::string();
  if (arrivals_) arrivals_->Arrived(held_, resumed_ ? resume_.total : 0);

  startMs_ = ::GetTickCount();
  floor_.TooSlow(0, startMs_);  // the floor's clock starts with the request
  stall_.Stalled(0, startMs_);
  if (resumed_) {
    // The size and the validator are known: the missing parts are asked for
    // as slices from the start, under If-Range.
    mode_ = Mode::kSliced;
    plan_.emplace(resume_.total, held_, rules_);
    several_ = connections_ > 1 && resume_.total - held_.Bytes() >= 2 * rules_.smallestSlice;
    if (several_) BeginSlices();
    FillConnections();
  } else {
    // The file from its start, as a part: the answer shows whether the
    // server gives parts at all, and the file's size.
    Send(NewRequest(), 0, 0, true);
  }
  while (!failed_) {
    int running = 0;
    if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
      Fail(CURLE_OUT_OF_MEMORY, 0);
      break;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      for (const auto& request : requests_) {
        if (request->curl.get() == message->easy_handle && request->inMulti) {
          Finished(*request, message->data.result);
          break;
        }
      }
    }
    if (failed_) break;
    if (mode_ == Mode::kSliced && plan_->Complete()) break;
    FillConnections();
    if (std::none_of(requests_.begin(), requests_.end(), [](const auto& r) { return r->inMulti; })) break;
    if (!Watch()) break;
    curl_multi_poll(multi_.get(), nullptr, 0, kPollMs, nullptr);
  }
  Stop();
  // Whatever arrived stays on disk for the next attempt.
  for (const auto& request : requests_) {
    if (!request->dropped && !request->writeFailed) Flush(*request);
  }
  RememberState();
  if (tooSlow_) CPublicFunction::WriteLog(net::TooSlowText(net::kCurlTransportName, limits_.floor, url_));
  if (stalled_) CPublicFunction::WriteLog(net::StalledText(net::kCurlTransportName, url_));
  if (refused_ != net::BodyVerdict::kGo) {
    CPublicFunction::WriteLog(net::BodyRefusedText(net::kCurlTransportName, refused_, limits_.maxBytes, url_));
  }
  httpStatus = status_;
  code = failed_ ? code_ : CURLE_PARTIAL_FILE;
  if (failed_) return false;
  const bool whole = mode_ == Mode::kSliced ? plan_->Complete() : mode_ == Mode::kWhole;
  return whole && net::AnswerDelivers(status_);
}

}  // namespace

int DownloadFileByCurl(std::string& curlCode, std::wstring& curlMessage, const std::wstring& url,
                       const std::wstring& path, int* bWork, net::ResumeState* resume,
                       const net::TransferLimits& limits, net::ArrivalListener* arrivals,
                       const net::SliceRules& slices, const net::RootStore* roots) {
  net::InitCurlOnce();
  const sys::PinnedPath pin(path, true);
  net::ResumeState fresh;  // a caller that keeps nothing between attempts
  long httpStatus = 0;
  int resultCode = kFileOpenFailed;
  if (pin.held()) {
    FileDownload download(url, pin, bWork, resume ? *resume : fresh, limits, slices, arrivals, roots);
    if (download.Run(resultCode, httpStatus)) return 1;
  }
  return net::ReportCurlFailure(curlCode, curlMessage, resultCode, httpStatus, bWork, url);
}
