#include "app/package_stream.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "sys/fs_helpers.h"
#include "sys/pinned_path.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_entry_writer.h"
#include "zip/zip_source.h"

namespace app {
namespace {

constexpr DWORD kHashChunkBytes = 1 << 20;
constexpr std::uint64_t kSizeUnknown = std::numeric_limits<std::uint64_t>::max();

// The archive through one handle, as large as the download says it is.
// Reads come through a window of a megabyte, filled only with bytes on disk
// (held), so that a part that arrives later is never read before it did.
class ArchiveSource final : public zip::ZipSource {
 public:
  ArchiveSource(HANDLE file, std::uint64_t size, const net::ByteRanges* held)
      : file_(file), size_(size), held_(held), window_(kWindowBytes) {}
  void SetSize(std::uint64_t size) { size_ = size; }
  std::uint64_t Size() const override { return size_; }
  zip::ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
    if (offset > size_ || size > size_ - offset) return zip::ReadStatus::kEndOfData;
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
      if (offset < windowStart_ || offset >= windowStart_ + windowBytes_) {
        const zip::ReadStatus filled = Fill(offset);
        if (filled != zip::ReadStatus::kOk) return filled;
      }
      const std::size_t from = static_cast<std::size_t>(offset - windowStart_);
      const std::size_t take = std::min<std::size_t>(size, windowBytes_ - from);
      std::copy(window_.begin() + from, window_.begin() + from + take, out);
      offset += take;
      out += take;
      size -= take;
    }
    return zip::ReadStatus::kOk;
  }

 private:
  static constexpr std::size_t kWindowBytes = 1 << 20;

  zip::ReadStatus Fill(std::uint64_t offset) {
    std::uint64_t end = std::min<std::uint64_t>(size_, offset + kWindowBytes);
    if (held_) end = std::min(end, std::max(offset + 1, held_->FirstMissingFrom(offset)));
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    windowBytes_ = 0;
    if (!::ReadFile(file_, window_.data(), static_cast<DWORD>(end - offset), &got, &at)) {
      return ::GetLastError() == ERROR_HANDLE_EOF ? zip::ReadStatus::kEndOfData : zip::ReadStatus::kIoError;
    }
    if (got == 0) return zip::ReadStatus::kEndOfData;
    windowStart_ = offset;
    windowBytes_ = got;
    return zip::ReadStatus::kOk;
  }

  HANDLE file_;
  std::uint64_t size_;
  const net::ByteRanges* held_;  // null: the whole file is there
  std::vector<char> window_;
  std::uint64_t windowStart_ = 0;
  std::size_t windowBytes_ = 0;
};

class HeldBytes final : public zip::ArrivedBytes {
 public:
  explicit HeldBytes(const net::ByteRanges& held) : held_(held) {}
  bool Holds(std::uint64_t first, std::uint64_t end) const override { return held_.Holds(first, end); }

 private:
  const net::ByteRanges& held_;
};

// The stage, written entry by entry; anything but a plain success stops the
// stream (the whole-archive extraction then decides).
class StageEntries final : public zip::StreamedEntries {
 public:
  explicit StageEntries(zip::ZipEntryWriter& writer) : writer_(writer) {}
  Result Unpack(std::size_t, const zip::CentralRecord& record) override {
    switch (writer_.Extract(record)) {
      case zip::EntryOutcome::kExtracted:
        return Result::kDone;
      case zip::EntryOutcome::kSkipped:
        return Result::kSkipped;
      case zip::EntryOutcome::kNotCreated:
      case zip::EntryOutcome::kFailed:
        break;
    }
    return Result::kStop;
  }
  Result Settle(std::size_t, const zip::CentralRecord& central) override {
    return writer_.ApplyMetadata(central) ? Result::kDone : Result::kStop;
  }

 private:
  zip::ZipEntryWriter& writer_;
};

// Readers share the file with the download, which still writes it.
sys::UniqueHandle OpenArchive(const std::wstring& path) { return sys::OpenNoFollow(path, GENERIC_READ, sys::kShareAll); }

std::uint64_t SizeOrUnknown(std::uint64_t total) { return total != 0 ? total : kSizeUnknown; }

}  // namespace

PackageStream::PackageStream(StreamPlaces places, bool hash, zip::StreamLimits limits)
    : places_(std::move(places)), hash_(hash), limits_(limits) {
  unpacker_ = std::thread([this] { Unpack(); });
  if (hash_) hasher_ = std::thread([this] { Hash(); });
}

PackageStream::~PackageStream() { Finish(false); }

StreamResult PackageStream::Finish(bool whole) {
  if (unpacker_.joinable()) {
    LARGE_INTEGER size = {};
    if (whole) {
      sealed_ = sys::OpenNoFollow(places_.archive, GENERIC_READ, FILE_SHARE_READ);
      whole = sealed_ && ::GetFileSizeEx(sealed_.get(), &size) && size.QuadPart >= 0;
    }
    gate_.Ended(whole, whole ? static_cast<std::uint64_t>(size.QuadPart) : 0);
    unpacker_.join();
    if (hasher_.joinable()) hasher_.join();
    sealed_.reset();
  }
  StreamResult result = unpacked_;
  result.hashed = hashed_.hashed;
  result.digest = hashed_.digest;
  return result;
}

void PackageStream::Unpack() {
  ArrivalGate::View view = gate_.Look();
  // One pass for each file the download writes from its start.
  for (bool again = true; again;) {
    again = false;
    const std::uint64_t generation = view.generation;
    while (view.generation == generation && view.held.empty() && !view.ended) view = gate_.WaitForChange(view);
    if (view.generation != generation) {
      again = true;
      continue;
    }
    if (view.ended && !view.whole) {
      unpacked_.reason = "the download ended before the archive was whole";
      return;
    }
    const sys::UniqueHandle file = OpenArchive(places_.archive);
    if (!file) {
      unpacked_.reason = "the archive could not be opened, error " + std::to_string(::GetLastError());
      return;
    }
    {
      // The writer holds the stage's folders: it goes before the stage may.
      ArchiveSource source(file.get(), SizeOrUnknown(view.total), &view.held);
      zip::ZipEntryDecoder decoder(source);
      zip::ZipEntryWriter writer(places_.stageTarget, decoder, places_.finalDir, zip::TargetKind::kFreshStage);
      StageEntries entries(writer);
      zip::ZipStreamReader reader(source, entries, limits_);
      for (;;) {
        source.SetSize(SizeOrUnknown(view.total));
        reader.Advance(HeldBytes(view.held));
        gate_.Want(reader.Wanted());
        if (reader.stopped()) {
          unpacked_.reason = reader.reason();
          return;
        }
        if (view.ended) break;
        view = gate_.WaitForChange(view);
        if (view.generation != generation) {
          again = true;
          break;
        }
      }
      if (!again && view.whole) {
        ArchiveSource whole(sealed_.get(), view.total, nullptr);
        unpacked_.unpacked = reader.Finish(whole);
        unpacked_.reason = reader.reason();
        return;
      }
    }
    if (!again) {
      unpacked_.reason = "the download ended before the archive was whole";
      return;
    }
    // What was unpacked came from bytes that no longer hold.
    DeleteDirectoryTree(places_.stageTarget.substr(0, places_.stageTarget.size() - 1));
  }
}

void PackageStream::Hash() {
  ArrivalGate::View view = gate_.Look();
  std::vector<char> buffer(kHashChunkBytes);
  for (bool again = true; again;) {
    again = false;
    const std::uint64_t generation = view.generation;
    net::Sha256Hasher hasher;
    sys::UniqueHandle file;
    std::uint64_t hashed = 0;
    for (;;) {
      const std::uint64_t prefix = view.held.PrefixEnd();
      if (hashed < prefix) {
        if (!file) file = OpenArchive(places_.archive);
        const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(kHashChunkBytes, prefix - hashed));
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(hashed);
        at.OffsetHigh = static_cast<DWORD>(hashed >> 32);
        DWORD got = 0;
        if (!file || !::ReadFile(file.get(), buffer.data(), want, &got, &at) || got == 0 ||
            !hasher.Add(buffer.data(), got)) {
          return;  // no digest: the whole-archive path takes its own
        }
        hashed += got;
        view = gate_.Look();
      } else if (view.ended) {
        break;
      } else {
        view = gate_.WaitForChange(view);
      }
      if (view.generation != generation) {
        again = true;
        break;
      }
    }
    if (!again && view.whole && hashed == view.total) hashed_.hashed = hasher.Finish(hashed_.digest);
  }
}

}  // namespace app
