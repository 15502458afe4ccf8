/*
 * Streams an entry's data from the archive to a sink, undoing encryption and compression and
 * checking the result. Start validates the entry and leaves a Cursor in started_; Finish takes it
 * and runs Copy or Inflate, which both read through ReadChunk and deliver through Emit. The
 * buffers and the inflater are shared by all entries, so one decoder handles one entry at a time.
 * Total size and CRC-32 can be judged only after the sink has the bytes, so the caller must
 * discard the output on any status but kOk.
 */
#include "zip/zip_entry_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <optional>

#include "zip/zip_crypto.h"

namespace zip {

namespace {

EntryStatus ReadFailure(ReadStatus status) {
  // Data missing from the file is the archive's fault, not the medium's.
  return status == ReadStatus::kIoError ? EntryStatus::kReadError : EntryStatus::kCorruptData;
}

}  // namespace

const char* EntryStatusText(EntryStatus status) {
  switch (status) {
    case EntryStatus::kOk: return "ok";
    case EntryStatus::kUnsupportedMethod: return "unsupported method";
    case EntryStatus::kWrongPassword: return "wrong password";
    case EntryStatus::kBadLocalHeader: return "bad local header";
    case EntryStatus::kCorruptData: return "corrupt data";
    case EntryStatus::kCrcMismatch: return "crc mismatch";
    case EntryStatus::kReadError: return "read error";
    case EntryStatus::kWriteError: return "write error";
  }
  return "unknown";
}

ZipEntryDecoder::ZipEntryDecoder(ZipSource& source)
    : source_(source), input_(kChunkSize), output_(kChunkSize) {}

EntryStatus ZipEntryDecoder::Decode(const CentralRecord& entry, ZipSink& sink) {
  const EntryStatus status = Start(entry);
  return status == EntryStatus::kOk ? Finish(sink) : status;
}

EntryStatus ZipEntryDecoder::Start(const CentralRecord& entry) {
  // Cleared first, so that after a failed Start, Finish cannot decode the entry before it.
  started_.reset();
  Cursor cursor;
  const EntryStatus status = LocateData(entry, cursor.offset);
  if (status != EntryStatus::kOk) return status;
  cursor.remaining = entry.compressedSize;
  cursor.expected = entry.uncompressedSize;
  cursor.crc = static_cast<std::uint32_t>(crc32(0, Z_NULL, 0));
  cursor.expectedCrc = entry.crc32;
  cursor.method = entry.method;

  if (entry.flags & kFlagEncrypted) {
    // compressedSize includes the encryption header; without this test the subtraction below would
    // wrap around.
    if (cursor.remaining < kEncryptionHeaderSize) return EntryStatus::kCorruptData;
    std::uint8_t header[kEncryptionHeaderSize];
    const ReadStatus read = source_.ReadAt(cursor.offset, header, sizeof(header));
    if (read != ReadStatus::kOk) return ReadFailure(read);
    TraditionalDecryptor decryptor("");
    // Decrypting the header also advances the cipher's keys, so the data must go on with this same
    // decryptor, in the state it has now.
    decryptor.Decrypt(header, sizeof(header));
    // With a data descriptor the CRC is not known up front; writers check against the time instead.
    const std::uint8_t check = (entry.flags & kFlagDataDescriptor) ? static_cast<std::uint8_t>(entry.dosTime >> 8)
                                                                    : static_cast<std::uint8_t>(entry.crc32 >> 24);
    // One byte is a weak test: about one wrong password in 256 passes it, and the damage then
    // shows in the inflating, the size or the CRC.
    if (header[kEncryptionHeaderSize - 1] != check) return EntryStatus::kWrongPassword;
    cursor.decryptor = decryptor;
    cursor.offset += kEncryptionHeaderSize;
    cursor.remaining -= kEncryptionHeaderSize;
  }
  started_ = cursor;
  return EntryStatus::kOk;
}

EntryStatus ZipEntryDecoder::Finish(ZipSink& sink) {
  if (!started_) return EntryStatus::kReadError;
  Cursor cursor = *started_;
  started_.reset();  // an entry is decoded once
  const EntryStatus status = cursor.method == kMethodStored ? Copy(cursor, sink) : Inflate(cursor, sink);
  if (status != EntryStatus::kOk) return status;
  // Emit stops an entry that yields too much; this catches one that yields too little.
  if (cursor.produced != cursor.expected) return EntryStatus::kCorruptData;
  if (cursor.crc != cursor.expectedCrc) return EntryStatus::kCrcMismatch;
  return EntryStatus::kOk;
}

EntryStatus ZipEntryDecoder::LocateData(const CentralRecord& entry, std::uint64_t& dataOffset) {
  const std::uint64_t size = source_.Size();
  // Compared by subtraction, which the first test keeps from wrapping around.
  if (entry.localHeaderOffset > size || kLocalHeaderSize > size - entry.localHeaderOffset) {
    return EntryStatus::kBadLocalHeader;
  }
  std::uint8_t header[kLocalHeaderSize];
  const ReadStatus read = source_.ReadAt(entry.localHeaderOffset, header, sizeof(header));
  if (read != ReadStatus::kOk) return read == ReadStatus::kIoError ? EntryStatus::kReadError : EntryStatus::kBadLocalHeader;
  const LocalHeader local = ParseLocalHeader(header);
  // A method that differs between the two headers counts as a bad header, even if neither is
  // supported.
  if (Le32(header) != kLocalHeaderSignature || local.method != entry.method) return EntryStatus::kBadLocalHeader;
  if (entry.method != kMethodStored && entry.method != kMethodDeflate) return EntryStatus::kUnsupportedMethod;
  // With a data descriptor the sizes and the CRC follow the data, and the local header need not
  // hold them, so only the central record is used.
  if (!(entry.flags & kFlagDataDescriptor) &&
      (local.crc32 != entry.crc32 || local.compressedSize != entry.compressedSize ||
       local.uncompressedSize != entry.uncompressedSize)) {
    return EntryStatus::kBadLocalHeader;
  }
  // The name and extra lengths come from the local header, as its extra field may differ from the
  // central one. The 64-bit sum cannot wrap around.
  dataOffset = std::uint64_t{entry.localHeaderOffset} + kLocalHeaderSize + local.nameSize + local.extraSize;
  // In a file of 1000 bytes with data at 900, a compressedSize of up to 100 passes.
  if (dataOffset > size || entry.compressedSize > size - dataOffset) return EntryStatus::kCorruptData;
  return EntryStatus::kOk;
}

EntryStatus ZipEntryDecoder::ReadChunk(Cursor& cursor, std::size_t& got) {
  // With 20000 bytes remaining, the first call reads 16384 and the second 3616.
  got = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, cursor.remaining));
  const ReadStatus read = source_.ReadAt(cursor.offset, input_.data(), got);
  if (read != ReadStatus::kOk) return ReadFailure(read);
  // The decryptor keeps its state between chunks, so they must be read in order and once each.
  if (cursor.decryptor) cursor.decryptor->Decrypt(input_.data(), got);
  cursor.offset += got;
  cursor.remaining -= got;
  return EntryStatus::kOk;
}

EntryStatus ZipEntryDecoder::Emit(Cursor& cursor, const std::uint8_t* data, std::size_t size, ZipSink& sink) {
  // produced never passes expected, so the subtraction cannot wrap around. The test precedes the
  // write, so the sink never gets more than the declared size, whatever the stream expands to.
  if (size > cursor.expected - cursor.produced) return EntryStatus::kCorruptData;  // more than declared
  cursor.crc = static_cast<std::uint32_t>(crc32(cursor.crc, data, static_cast<uInt>(size)));
  cursor.produced += size;
  return sink.Write(data, size) ? EntryStatus::kOk : EntryStatus::kWriteError;
}

EntryStatus ZipEntryDecoder::Copy(Cursor& cursor, ZipSink& sink) {
  while (cursor.remaining > 0) {
    std::size_t got = 0;
    EntryStatus status = ReadChunk(cursor, got);
    if (status == EntryStatus::kOk) status = Emit(cursor, input_.data(), got, sink);
    if (status != EntryStatus::kOk) return status;
  }
  return EntryStatus::kOk;
}

EntryStatus ZipEntryDecoder::Inflate(Cursor& cursor, ZipSink& sink) {
  // Reported as an exception and not as an EntryStatus, so callers must expect both.
  if (!inflater_.valid()) throw std::bad_alloc();
  inflater_.Reset();
  z_stream& stream = inflater_.get();
  // Makes the loop read this entry's first chunk instead of using input left from an entry before.
  stream.avail_in = 0;
  for (;;) {
    if (stream.avail_in == 0 && cursor.remaining > 0) {
      std::size_t got = 0;
      const EntryStatus status = ReadChunk(cursor, got);
      if (status != EntryStatus::kOk) return status;
      stream.next_in = input_.data();
      stream.avail_in = static_cast<uInt>(got);
    }
    // The whole buffer is offered again each round, as Emit has passed on the last output. If
    // 16000 bytes of it stay free, 384 were produced.
    stream.next_out = output_.data();
    stream.avail_out = static_cast<uInt>(output_.size());
    // Called even when no input is left, since zlib may still hold output that did not fit before.
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = output_.size() - stream.avail_out;
    if (produced > 0) {
      const EntryStatus status = Emit(cursor, output_.data(), produced, sink);
      if (status != EntryStatus::kOk) return status;
    }
    if (result == Z_STREAM_END) return EntryStatus::kOk;
    // Z_BUF_ERROR here means the input ran out before the stream ended.
    if (result != Z_OK) return EntryStatus::kCorruptData;
  }
}

}  // namespace zip
