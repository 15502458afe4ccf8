// A report server's reply for the report tests: the operation's return code
// as an int under the empty attribute name.
#pragma once

#include <cstdint>
#include <string>

#include "report/taf_packet.h"

namespace taf_fixtures {

inline std::string ReplyWithReturnCode(std::int32_t retCode) {
  taf::TafPacket reply;
  reply.header.ServantName = "appstat";
  reply.header.FuncName = "report";
  reply.attributes.put("", retCode);
  std::string bytes;
  reply.encode(bytes);
  return bytes;
}

}  // namespace taf_fixtures
