/*
 * Walks a ZIP archive once through its central directory, decoding entries into a sink that drops
 * the bytes, and gathers the findings in one PackageContents. An archive that does not open ends
 * the walk at once, and a damaged directory ends it midway, so the totals then cover only the
 * entries before the damage. An entry that fails to decode does not end it.
 */
#include "tools/publish/package_check.h"

#include "tools/publish/client_tree.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_metadata.h"

namespace publish {
namespace {

// The decoded bytes go nowhere: the decoder checks size and CRC itself.
class DiscardSink final : public zip::ZipSink {
 public:
  bool Write(const std::uint8_t*, std::size_t) override { return true; }
};

}  // namespace

const char* OpenStatusText(zip::OpenStatus status) {
  switch (status) {
    case zip::OpenStatus::kOk: return "ok";
    case zip::OpenStatus::kReadError: return "read error";
    case zip::OpenStatus::kNoEndRecord: return "no ZIP archive, or one cut short";
    case zip::OpenStatus::kMultiVolume: return "a split archive";
    case zip::OpenStatus::kZip64: return "a ZIP64 archive";
    case zip::OpenStatus::kBadCentralDirectory: return "its central directory lies outside the file";
  }
  return "unknown";
}

PackageContents InspectPackage(zip::ZipSource& source) {
  PackageContents contents;
  zip::ZipArchive archive(source);
  contents.open = archive.Open();
  if (contents.open != zip::OpenStatus::kOk) return contents;
  zip::ZipEntryDecoder decoder(source);
  zip::CentralRecord record;
  for (std::uint32_t index = 0; index < archive.EntryCount(); ++index) {
    if (archive.Next(record) != zip::NextStatus::kOk) {
      contents.damage = "the central directory is damaged at entry " + std::to_string(index);
      return contents;
    }
    ++contents.entries;
    // Added before the entry is decoded, so a damaged entry counts too.
    contents.unpacked += record.uncompressedSize;
    const bool folder = zip::WindowsAttributes(record.versionMadeBy, record.externalAttributes) & zip::kAttrDirectory;
    if (!folder && IsClientProgram(record.name)) contents.holdsClient = true;
    // Only the first failure is kept. Later entries are still counted and searched for the client
    // program, but no longer decoded.
    if (!contents.damage.empty()) continue;
    DiscardSink sink;
    const zip::EntryStatus status = decoder.Decode(record, sink);
    if (status != zip::EntryStatus::kOk) contents.damage = record.name + ": " + zip::EntryStatusText(status);
  }
  return contents;
}

}  // namespace publish
