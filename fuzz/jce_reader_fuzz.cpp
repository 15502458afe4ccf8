// Arbitrary bytes as a report server's reply, and as a JCE stream read with
// every value kind. Anything but the runtime_error family escaping, a crash,
// a hang or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "report/install_report.h"
#include "report/jce_reader.h"
#include "report/taf_packet.h"

namespace {

template <typename T>
void ReadKind(const std::uint8_t* data, std::uint32_t size, std::uint8_t tag, bool required) {
  taf::JceReader reader;
  reader.setBuffer(data, size);
  T value{};
  try {
    reader.read(value, tag, required);
    // Go on reading the following tags like a struct reader would.
    reader.read(value, static_cast<std::uint8_t>(tag + 1), false);
  } catch (const taf::JceDecodeException&) {
  }
}

void Skips(const std::uint8_t* data, std::uint32_t size, std::uint8_t type) {
  taf::JceReader reader;
  reader.setBuffer(data, size);
  try {
    reader.skipField(type);
    reader.skipToStructEnd();
  } catch (const taf::JceDecodeException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  const std::uint32_t length = static_cast<std::uint32_t>(size);

  try {
    taf::TafPacket packet;
    packet.decode(data, length);
    std::int32_t ret = 0;
    packet.attributes.get("", ret);
  } catch (const std::runtime_error&) {
  }
  DecodeReportReply(std::string(reinterpret_cast<const char*>(data), size));

  if (size < 1) return 0;
  // First byte: the wanted tag and whether it is required; the rest: the stream.
  const std::uint8_t tag = data[0];
  const bool required = (tag & 1) != 0;
  const std::uint8_t* stream = data + 1;
  const std::uint32_t streamSize = length - 1;
  ReadKind<std::int8_t>(stream, streamSize, tag, required);
  ReadKind<std::int16_t>(stream, streamSize, tag, required);
  ReadKind<std::int32_t>(stream, streamSize, tag, required);
  ReadKind<std::int64_t>(stream, streamSize, tag, required);
  ReadKind<std::uint32_t>(stream, streamSize, tag, required);
  ReadKind<std::string>(stream, streamSize, tag, required);
  ReadKind<taf::JceBytes>(stream, streamSize, tag, required);
  ReadKind<std::map<std::string, std::string>>(stream, streamSize, tag, required);
  ReadKind<std::map<std::string, taf::JceBytes>>(stream, streamSize, tag, required);
  ReadKind<std::map<std::int32_t, std::map<std::string, std::int64_t>>>(stream, streamSize, tag, required);
  Skips(stream, streamSize, tag & 0x0F);
  return 0;
}
