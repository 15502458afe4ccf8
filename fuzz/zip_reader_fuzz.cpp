// The ZIP reader over arbitrary archive bytes, into a sink that keeps nothing:
// end record, directory walk, names, attributes, times and entry decoding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zip/zip_archive.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_metadata.h"
#include "zip/zip_names.h"
#include "zip/zip_source.h"

namespace {

class NullSink final : public zip::ZipSink {
 public:
  bool Write(const std::uint8_t*, std::size_t) override { return true; }
};

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// What the name rules promise: no drive, no leading separator, no leading
// parent reference.
void CheckSafeName(const std::u16string& safe) {
  if (safe.size() >= 2 && safe[1] == u':') __builtin_trap();
  if (!safe.empty() && IsSeparator(safe[0])) __builtin_trap();
  if (safe.size() >= 3 && safe[0] == u'.' && safe[1] == u'.' && IsSeparator(safe[2])) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zip::MemoryZipSource source(data, size);
  zip::ZipArchive archive(source);
  if (archive.Open() != zip::OpenStatus::kOk) return 0;
  zip::ZipEntryDecoder decoder(source);
  NullSink sink;
  zip::CentralRecord record;
  while (archive.Next(record) == zip::NextStatus::kOk) {
    const std::u16string safe = zip::MakeSafeName(zip::DecodeName(record.name));
    CheckSafeName(safe);
    zip::StaysInsideBase(safe);
    zip::WindowsAttributes(record.versionMadeBy, record.externalAttributes);
    zip::DecodeDosDateTime(record.dosDate, record.dosTime);
    zip::ReadExtendedTimes(record.extra);
    decoder.Decode(record, sink);
  }
  return 0;
}
