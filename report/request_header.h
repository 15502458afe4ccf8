// RequestHeader: the TAF request/reply header. Every member is optional: it
// is written only when it differs from its default and read without being
// required.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "report/jce_writer.h"

namespace taf {

class JceReader;

struct RequestHeader {
  std::int16_t Version = 0;
  std::int8_t Spare2 = 0;
  std::int32_t Spare3 = 0;
  std::int32_t Spare4 = 0;
  std::int32_t Spare5 = 0;
  std::string ServantName;
  std::string FuncName;
  JceBytes Body;  // the encoded attribute map
  std::int32_t Spare9 = 0;
  std::string Spare10;
  std::map<std::string, std::string> Spare11;
  std::map<std::string, std::string> Spare12;

  void writeFields(JceWriter& writer) const;
  // Numbers and strings return to their defaults first; Body and the maps
  // keep their content when the input lacks them.
  void readFields(JceReader& reader);
};

}  // namespace taf
