/*
 * Converts between a packet and its bytes in two layers: the attribute map is encoded into the
 * header's Body, then the header itself. Decoding runs the same layers in reverse.
 */
#include "report/taf_packet.h"

#include <stdexcept>

namespace taf {

void TafPacket::encode(std::string& out) {
  if (header.ServantName.empty()) throw std::runtime_error("ServantName must not be empty");
  if (header.FuncName.empty()) throw std::runtime_error("FuncName must not be empty");

  JceWriter& writer = attributes.writer_;
  writer.reset();
  writer.write(attributes.attributes_, 0);
  // Copied out because the same writer is reset and reused for the header.
  header.Body = writer.bytes();

  writer.reset();
  writer.writeFields(header);
  // The total counts its own four bytes: 60 header bytes give the prefix 00 00 00 40.
  const std::uint32_t total = writer.length() + 4;
  std::string packet;
  packet.reserve(total);
  for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<char>((total >> shift) & 0xFF));
  packet.append(reinterpret_cast<const char*>(writer.data()), writer.length());
  out.swap(packet);
}

void TafPacket::decode(const void* data, std::uint32_t size) {
  if (size < 4) throw std::runtime_error("packet length too short");
  JceReader& reader = attributes.reader_;
  reader.setBuffer(static_cast<const std::uint8_t*>(data) + 4, size - 4);
  reader.readFields(header);

  // The reader does not own its range, so Body must stay unchanged while the attributes are read.
  reader.setBuffer(header.Body.data(), static_cast<std::uint32_t>(header.Body.size()));
  attributes.attributes_.clear();
  reader.read(attributes.attributes_, 0, true);
}

}  // namespace taf
