/*
 * Writes a ZIP archive entry by entry through a positioned output. Each add checks name and limits
 * in Begin, writes a local header at offset_, puts the data behind it, and only then moves offset_
 * and appends the record to entries_. An add that fails leaves both as they were, so the next one
 * starts at the same offset. Finish turns entries_ into the central directory at offset_, so it
 * comes last. The compressor and the two buffers are shared by all the files added.
 */
#include "zip/zip_writer.h"

#include "zip/zip_metadata.h"
#include "zip/zip_name_check.h"
#include "zip/zip_records.h"

namespace zip {
namespace {

// Small enough that a buffer's length fits zlib's uInt, which the casts below rely on.
constexpr std::size_t kBufferSize = 64 * 1024;

// Decides the UTF-8 flag. The cast matters where char is signed: 0xC3 would be negative there and
// pass as below 0x80.
bool IsAscii(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The fields local and central headers share, from "version needed" to the extra field's length.
void PutCommonFields(std::string& record, const CentralRecord& entry) {
  PutLe16(record, kVersionMsDos20);
  PutLe16(record, entry.flags);
  PutLe16(record, entry.method);
  PutLe16(record, entry.dosTime);
  PutLe16(record, entry.dosDate);
  PutLe32(record, entry.crc32);
  PutLe32(record, entry.compressedSize);
  PutLe32(record, entry.uncompressedSize);
  PutLe16(record, static_cast<std::uint16_t>(entry.name.size()));
  PutLe16(record, 0);  // no extra field
}

}  // namespace

const char* WriteStatusText(WriteStatus status) {
  switch (status) {
    case WriteStatus::kOk: return "ok";
    case WriteStatus::kBadName: return "a name the installer does not take";
    case WriteStatus::kTooLarge: return "4 GiB or more, which needs ZIP64 (the installer refuses it)";
    case WriteStatus::kTooManyEntries: return "more than 65534 entries, which needs ZIP64 (the installer refuses it)";
    case WriteStatus::kInputChanged: return "the file changed while it was read";
    case WriteStatus::kReadError: return "read error";
    case WriteStatus::kWriteError: return "write error";
    case WriteStatus::kDeflateError: return "DEFLATE failed";
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return "unknown";
}

// Also runs when deflateInit2 failed: the stream was zeroed at creation, and deflateEnd just
// returns an error for a stream without state.
void ZipWriter::DeflateEnd::operator()(z_stream* stream) const {
  deflateEnd(stream);
  delete stream;
}

// A larger limit is cut to kZip32Limit, which is what makes the later casts to 32 bits lossless. A
// failed zlib setup is only remembered here; AddFile then reports it as kDeflateError, while
// folders can still be added.
ZipWriter::ZipWriter(ZipOutput& output, std::uint64_t limit)
    : output_(output),
      limit_(limit < kZip32Limit ? limit : kZip32Limit),
      deflater_(new z_stream()),
      input_(kBufferSize),
      deflated_(kBufferSize) {
  deflaterReady_ = deflateInit2(deflater_.get(), 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

WriteStatus ZipWriter::Begin(std::string_view name, std::uint64_t size, CentralRecord& entry) {
  if (EntryNameProblem(name) != nullptr) return WriteStatus::kBadName;
  // With 65534 entries held, the next is refused, so the count in Finish fits 16 bits and stays
  // below 0xffff.
  if (entries_.size() >= kMaxEntries) return WriteStatus::kTooManyEntries;
  // The header alone must fit; the data is measured once written.
  if (size >= limit_ || offset_ + kLocalHeaderSize + name.size() >= limit_) return WriteStatus::kTooLarge;
  entry.versionMadeBy = kVersionMsDos20;  // MS-DOS: the low byte of the attributes is Windows'
  entry.name = std::string(name);
  entry.flags = IsAscii(name) ? 0 : kFlagUtf8Name;
  entry.dosTime = kEntryDosTime;
  entry.dosDate = kEntryDosDate;
  // Fits, since the check above keeps offset_ below limit_. WriteLocalHeader writes at this
  // offset, so both of AddFile's header writes land in the same place.
  entry.localHeaderOffset = static_cast<std::uint32_t>(offset_);
  return WriteStatus::kOk;
}

WriteStatus ZipWriter::AddFolder(std::string_view name) {
  if (name.empty() || name.back() != '/') return WriteStatus::kBadName;
  CentralRecord entry;
  WriteStatus status = Begin(name, 0, entry);
  if (status != WriteStatus::kOk) return status;
  entry.method = kMethodStored;
  entry.externalAttributes = kAttrDirectory;
  status = WriteLocalHeader(entry);
  if (status != WriteStatus::kOk) return status;
  offset_ += kLocalHeaderSize + name.size();
  entries_.push_back(std::move(entry));
  return WriteStatus::kOk;
}

WriteStatus ZipWriter::AddFile(std::string_view name, std::uint64_t size, ZipInput& input) {
  if (!name.empty() && name.back() == '/') return WriteStatus::kBadName;
  CentralRecord entry;
  WriteStatus status = Begin(name, size, entry);
  if (status != WriteStatus::kOk) return status;
  entry.externalAttributes = kAttrArchive;
  // The header goes first, its CRC and sizes still zero; they are known once the data is out.
  status = WriteLocalHeader(entry);
  if (status != WriteStatus::kOk) return status;
  const std::uint64_t dataOffset = offset_ + kLocalHeaderSize + name.size();
  Written written;
  bool paid = false;
  status = Deflate(input, dataOffset, size, written, paid);
  if (status == WriteStatus::kOk && !paid) {
    // Deflate may have counted bytes before it gave up. Store derives its write offsets from these
    // counts, so they must start at zero again.
    written = Written();
    status = input.Rewind() ? Store(input, dataOffset, size, written) : WriteStatus::kReadError;
  }
  if (status != WriteStatus::kOk) return status;
  // Only now is the space taken known. With a limit of 1000 and data starting at 900, a 200-byte
  // file that deflates to 50 fits (950), but stored it would be refused.
  if (dataOffset + written.compressed >= limit_) return WriteStatus::kTooLarge;
  entry.method = paid ? kMethodDeflate : kMethodStored;
  entry.flags |= paid ? kFlagDeflateMaximum : 0;
  entry.crc32 = written.crc;
  entry.compressedSize = static_cast<std::uint32_t>(written.compressed);
  entry.uncompressedSize = static_cast<std::uint32_t>(written.size);
  // The name is unchanged and the other fields have fixed widths, so this header is as long as the
  // first and replaces it without touching the data.
  status = WriteLocalHeader(entry);
  if (status != WriteStatus::kOk) return status;
  offset_ = dataOffset + written.compressed;
  entries_.push_back(std::move(entry));
  return WriteStatus::kOk;
}

// paid false: DEFLATE came to as many bytes as the file holds, and the entry is stored instead.
WriteStatus ZipWriter::Deflate(ZipInput& input, std::uint64_t dataOffset, std::uint64_t size, Written& written,
                               bool& paid) {
  // The reset starts a new stream with the memory zlib already holds, so nothing from the previous
  // file affects this one.
  if (!deflaterReady_ || deflateReset(deflater_.get()) != Z_OK) return WriteStatus::kDeflateError;
  z_stream& stream = *deflater_;
  std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, Z_NULL, 0));
  bool end = false;
  while (!end) {
    std::size_t got = 0;
    if (!input.Read(input_.data(), input_.size(), got)) return WriteStatus::kReadError;
    // written.size never exceeds size, so the subtraction cannot wrap. A file announced as 10
    // bytes that yields an 11th is caught here.
    if (got > size - written.size) return WriteStatus::kInputChanged;
    // The empty read still goes through deflate, with Z_FINISH, to flush what zlib holds back and
    // close the stream.
    end = got == 0;
    crc = static_cast<std::uint32_t>(crc32(crc, input_.data(), static_cast<uInt>(got)));
    written.size += got;
    stream.next_in = input_.data();
    stream.avail_in = static_cast<uInt>(got);
    int result = Z_OK;
    do {
      stream.next_out = deflated_.data();
      stream.avail_out = static_cast<uInt>(deflated_.size());
      result = deflate(&stream, end ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR) return WriteStatus::kDeflateError;
      const std::size_t produced = deflated_.size() - stream.avail_out;
      // Tested before writing, so DEFLATE data on the output stays shorter than the file. For a
      // size of 100, a total of 99 pays and 100 does not. An empty file always ends up stored, as
      // any total reaches 0.
      if (written.compressed + produced >= size) {
        paid = false;
        return WriteStatus::kOk;
      }
      const WriteStatus status = Write(dataOffset + written.compressed, deflated_.data(), produced);
      if (status != WriteStatus::kOk) return status;
      written.compressed += produced;
    } while (stream.avail_out == 0 && result != Z_STREAM_END);
  }
  if (written.size != size) return WriteStatus::kInputChanged;
  written.crc = crc;
  paid = true;
  return WriteStatus::kOk;
}

// Writes the bytes as read, from the same dataOffset Deflate used. The CRC is taken afresh from
// this pass, so it matches the bytes stored even if the content changed since the first one.
WriteStatus ZipWriter::Store(ZipInput& input, std::uint64_t dataOffset, std::uint64_t size, Written& written) {
  std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, Z_NULL, 0));
  for (;;) {
    std::size_t got = 0;
    if (!input.Read(input_.data(), input_.size(), got)) return WriteStatus::kReadError;
    if (got == 0) break;
    if (got > size - written.size) return WriteStatus::kInputChanged;
    crc = static_cast<std::uint32_t>(crc32(crc, input_.data(), static_cast<uInt>(got)));
    const WriteStatus status = Write(dataOffset + written.size, input_.data(), got);
    if (status != WriteStatus::kOk) return status;
    written.size += got;
  }
  // Catches a file that ended early; one that grew is caught in the loop, which reads until an
  // empty read.
  if (written.size != size) return WriteStatus::kInputChanged;
  written.crc = crc;
  written.compressed = written.size;
  return WriteStatus::kOk;
}

WriteStatus ZipWriter::WriteLocalHeader(const CentralRecord& entry) {
  std::string header;
  PutLe32(header, kLocalHeaderSignature);
  PutCommonFields(header, entry);
  header += entry.name;
  return Write(entry.localHeaderOffset, header.data(), header.size());
}

WriteStatus ZipWriter::Finish() {
  std::string directory;
  for (const CentralRecord& entry : entries_) {
    PutLe32(directory, kCentralHeaderSignature);
    PutLe16(directory, entry.versionMadeBy);
    PutCommonFields(directory, entry);
    PutLe16(directory, 0);  // comment
    PutLe16(directory, 0);  // disk
    PutLe16(directory, 0);  // internal attributes
    PutLe32(directory, entry.externalAttributes);
    PutLe32(directory, entry.localHeaderOffset);
    directory += entry.name;
  }
  // Taken before the end record is appended, while directory holds only central headers. With
  // offset_ 1000 and 200 bytes of headers, the 22-byte end record makes end 1222, and the size
  // field below gets 1222 - 22 - 1000 = 200.
  const std::uint64_t end = offset_ + directory.size() + kEndRecordSize;
  if (end >= limit_) return WriteStatus::kTooLarge;
  const std::uint16_t count = static_cast<std::uint16_t>(entries_.size());
  PutLe32(directory, kEndRecordSignature);
  PutLe16(directory, 0);  // this disk
  PutLe16(directory, 0);  // the directory's disk
  PutLe16(directory, count);
  PutLe16(directory, count);
  PutLe32(directory, static_cast<std::uint32_t>(end - kEndRecordSize - offset_));
  PutLe32(directory, static_cast<std::uint32_t>(offset_));
  PutLe16(directory, 0);  // comment
  // Directory and end record go out in one write. offset_ moves only if it succeeds, so Size()
  // then covers the whole archive.
  const WriteStatus status = Write(offset_, directory.data(), directory.size());
  if (status == WriteStatus::kOk) offset_ = end;
  return status;
}

WriteStatus ZipWriter::Write(std::uint64_t offset, const void* data, std::size_t size) {
  // deflate often takes input without producing output yet; such empty pieces never reach the
  // output.
  if (size == 0) return WriteStatus::kOk;
  return output_.WriteAt(offset, data, size) ? WriteStatus::kOk : WriteStatus::kWriteError;
}

}  // namespace zip
