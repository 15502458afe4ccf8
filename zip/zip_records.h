// Records of the ZIP format (PKWARE APPNOTE) as the reader and the writer use them.
#pragma once

#include <cstdint>
#include <string>

namespace zip {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kMaxCommentSize = 0xffff;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::uint16_t kFlagDeflateMaximum = 0x0002;  // DEFLATE at its strongest level
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
// Version 2.0 (folders, DEFLATE) in the low byte; host 0, MS-DOS, above it.
constexpr std::uint16_t kVersionMsDos20 = 20;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;

// What one central-directory record says about its entry.
struct CentralRecord {
  std::uint16_t versionMadeBy = 0;  // upper byte: host system
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
  std::uint32_t crc32 = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
  std::uint32_t externalAttributes = 0;
  std::uint32_t localHeaderOffset = 0;
  std::string name;   // stored bytes, undecoded
  std::string extra;  // the central extra field
};

// Little-endian fields of a record already in memory.
inline std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The writer's side: fields appended to a record being built.
inline void PutLe16(std::string& record, std::uint16_t value) {
  record.push_back(static_cast<char>(value & 0xff));
  record.push_back(static_cast<char>(value >> 8));
}
inline void PutLe32(std::string& record, std::uint32_t value) {
  PutLe16(record, static_cast<std::uint16_t>(value & 0xffff));
  PutLe16(record, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace zip
