#include "zip/zip_stream_reader.h"

#include "zip/zip_archive.h"
#include "zip/zip_metadata.h"

namespace zip {
namespace {

constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::size_t kDescriptorSize = 12;  // CRC-32 and the two sizes
constexpr std::uint32_t kSaturated32 = 0xffffffff;

// What an entry unpacked early is given until its central record is read:
// made on a DOS host, a plain file.
constexpr std::uint32_t kEarlyAttributes = kAttrArchive;

bool SameTimes(const ExtendedTimes& a, const ExtendedTimes& b) {
  return a.lastWrite == b.lastWrite && a.lastAccess == b.lastAccess && a.creation == b.creation;
}

// The fields the decoder and the writer take from a record, besides the
// attributes and the times.
bool SameEntry(const CentralRecord& a, const CentralRecord& b) {
  return a.localHeaderOffset == b.localHeaderOffset && a.flags == b.flags && a.method == b.method &&
         a.dosTime == b.dosTime && a.dosDate == b.dosDate && a.crc32 == b.crc32 &&
         a.compressedSize == b.compressedSize && a.uncompressedSize == b.uncompressedSize && a.name == b.name;
}

}  // namespace

ZipStreamReader::ZipStreamReader(ZipSource& source, StreamedEntries& entries, StreamLimits limits)
    : source_(source), entries_(entries), limits_(limits) {}

bool ZipStreamReader::Stop(std::string reason) {
  if (!stopped_) {
    stopped_ = true;
    reason_ = std::move(reason);
  }
  return false;
}

bool ZipStreamReader::Read(std::uint64_t offset, void* buffer, std::size_t size) {
  const ReadStatus status = source_.ReadAt(offset, buffer, size);
  if (status == ReadStatus::kOk) return true;
  return Stop(status == ReadStatus::kIoError ? "the archive could not be read" : "the archive ended early");
}

// One local header at next_ and what follows its data; false while its bytes
// are not all there, or once the walk stops.
bool ZipStreamReader::ReadHeader(const ArrivedBytes& held, Walked& walked, std::uint64_t& next) {
  std::uint8_t header[kLocalHeaderSize];
  if (!held.Holds(next_, next_ + kLocalHeaderSize)) return false;
  if (!Read(next_, header, sizeof(header))) return false;
  const LocalHeader local = ParseLocalHeader(header);
  const std::size_t nameSize = local.nameSize;
  const std::size_t extraSize = local.extraSize;
  const std::uint64_t dataOffset = next_ + kLocalHeaderSize + nameSize + extraSize;
  if (!held.Holds(next_, dataOffset)) return false;

  CentralRecord& record = walked.local;
  record.flags = local.flags;
  record.method = local.method;
  record.dosTime = local.dosTime;
  record.dosDate = local.dosDate;
  record.crc32 = local.crc32;
  record.compressedSize = local.compressedSize;
  record.uncompressedSize = local.uncompressedSize;
  record.localHeaderOffset = static_cast<std::uint32_t>(next_);
  record.name.resize(nameSize);
  record.extra.resize(extraSize);
  if (!Read(next_ + kLocalHeaderSize, record.name.data(), nameSize) ||
      !Read(next_ + kLocalHeaderSize + nameSize, record.extra.data(), extraSize)) {
    return false;
  }
  const std::string& name = record.name;
  if (next_ > kSaturated32 || record.compressedSize == kSaturated32 || record.uncompressedSize == kSaturated32) {
    return Stop("ZIP64 sizes or places: " + name);
  }
  if (record.method != kMethodStored && record.method != kMethodDeflate) {
    return Stop("compression method " + std::to_string(record.method) + ": " + name);
  }
  // Writers that cannot seek back leave the compressed size to the
  // descriptor after the data: where that data ends is unknown.
  const bool descriptor = (record.flags & kFlagDataDescriptor) != 0;
  if (descriptor && record.compressedSize == 0) return Stop("a data descriptor, and no sizes in the local header: " + name);
  if (walked_.size() >= limits_.maxEntries) return Stop("more than " + std::to_string(limits_.maxEntries) + " entries");
  if (limits_.maxUnpackedBytes != 0 && record.uncompressedSize > limits_.maxUnpackedBytes - unpackedBytes_) {
    return Stop("more than " + std::to_string(limits_.maxUnpackedBytes) + " bytes before the digest is known");
  }

  walked.dataEnd = dataOffset + record.compressedSize;
  if (descriptor) {
    // Its own signature is optional: where the next header begins shows.
    std::uint8_t signature[4];
    if (!held.Holds(walked.dataEnd, walked.dataEnd + sizeof(signature))) return false;
    if (!Read(walked.dataEnd, signature, sizeof(signature))) return false;
    walked.dataEnd += kDescriptorSize + (Le32(signature) == kDescriptorSignature ? sizeof(signature) : 0);
  }
  record.externalAttributes = kEarlyAttributes;
  // An entry without data (a folder, most of them) waits for its central
  // record, which alone says which it is.
  walked.state = record.uncompressedSize == 0 ? State::kDeferred : State::kArriving;
  next = walked.dataEnd;
  return true;
}

bool ZipStreamReader::WalkOne(const ArrivedBytes& held) {
  if (walkedAll_ || stopped_) return false;
  std::uint8_t signature[4];
  if (!held.Holds(next_, next_ + sizeof(signature)) || !Read(next_, signature, sizeof(signature))) return false;
  const std::uint32_t value = Le32(signature);
  if (value == kCentralHeaderSignature || value == kEndRecordSignature) {
    walkedAll_ = true;
    return true;
  }
  if (value != kLocalHeaderSignature) return Stop("no entry where one should begin, at byte " + std::to_string(next_));
  Walked walked;
  std::uint64_t next = 0;
  if (!ReadHeader(held, walked, next)) return false;
  unpackedBytes_ += walked.local.uncompressedSize;
  walked_.push_back(std::move(walked));
  next_ = next;
  return true;
}

void ZipStreamReader::Unpack(Walked& walked, std::size_t index) {
  switch (entries_.Unpack(index, walked.local)) {
    case StreamedEntries::Result::kDone:
      walked.state = State::kDone;
      return;
    case StreamedEntries::Result::kSkipped:
      walked.state = State::kSkipped;
      return;
    case StreamedEntries::Result::kStop:
      Stop("entry " + std::to_string(index) + " could not be unpacked as it arrived: " + walked.local.name);
      return;
  }
}

void ZipStreamReader::Advance(const ArrivedBytes& held) {
  while (WalkOne(held)) {
  }
  for (std::size_t i = firstArriving_; i < walked_.size() && !stopped_; ++i) {
    Walked& walked = walked_[i];
    if (walked.state == State::kArriving && held.Holds(walked.local.localHeaderOffset, walked.dataEnd)) Unpack(walked, i);
  }
  while (firstArriving_ < walked_.size() && walked_[firstArriving_].state != State::kArriving) ++firstArriving_;
}

std::uint64_t ZipStreamReader::Wanted() const { return walkedAll_ || stopped_ ? 0 : next_; }

bool ZipStreamReader::Check(std::size_t index, const CentralRecord& central) {
  Walked& walked = walked_[index];
  if (!SameEntry(central, walked.local)) {
    return Stop("entry " + std::to_string(index) + " of the central directory is not the one walked: " + central.name);
  }
  const std::uint32_t attributes = WindowsAttributes(central.versionMadeBy, central.externalAttributes);
  switch (walked.state) {
    case State::kSkipped:
      return true;
    case State::kDeferred:
      // Folders and empty files, made in their turn now that their record is known.
      if (entries_.Unpack(index, central) == StreamedEntries::Result::kStop) {
        return Stop("entry " + std::to_string(index) + " could not be settled: " + central.name);
      }
      return true;
    case State::kDone: {
      if (attributes & kAttrDirectory) return Stop("entry " + std::to_string(index) + " is a folder: " + central.name);
      const bool timesDiffer = !SameTimes(ReadExtendedTimes(central.extra), ReadExtendedTimes(walked.local.extra));
      if ((attributes != kEarlyAttributes || timesDiffer) &&
          entries_.Settle(index, central) == StreamedEntries::Result::kStop) {
        return Stop("entry " + std::to_string(index) + " could not be settled: " + central.name);
      }
      return true;
    }
    case State::kArriving:
      break;
  }
  return false;  // Finish saw every entry unpacked
}

bool ZipStreamReader::Finish(ZipSource& whole) {
  if (stopped_) return false;
  if (!walkedAll_ || firstArriving_ < walked_.size()) return Stop("the archive ends inside its entries");
  ZipArchive archive(whole);
  if (archive.Open() != OpenStatus::kOk) return Stop("the central directory cannot be read");
  if (archive.EntryCount() != walked_.size()) {
    return Stop("the central directory lists " + std::to_string(archive.EntryCount()) + " entries, the archive holds " +
                std::to_string(walked_.size()));
  }
  CentralRecord central;
  for (std::size_t i = 0; i < walked_.size(); ++i) {
    if (archive.Next(central) != NextStatus::kOk) return Stop("the central directory is damaged at entry " + std::to_string(i));
    if (!Check(i, central)) return false;
  }
  return true;
}

}  // namespace zip
