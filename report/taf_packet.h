// TafPacket: a request header plus its attributes, turned into the bytes of
// one TAF request (4-byte big-endian total length, then the header fields)
// and parsed back from a reply.
#pragma once

#include <cstdint>
#include <string>

#include "report/request_header.h"
#include "report/uni_attribute.h"

namespace taf {

class TafPacket {
 public:
  TafPacket() { header.Version = 2; }

  // Raises runtime_error when ServantName or FuncName is empty; out is only
  // replaced on success.
  void encode(std::string& out);
  // Raises runtime_error below 4 bytes and the reader's errors on malformed
  // input. The length prefix is not checked against size.
  void decode(const void* data, std::uint32_t size);

  RequestHeader header;
  UniAttribute attributes;
};

}  // namespace taf
