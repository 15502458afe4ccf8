// The install report's JCE structs: StatReport holds, per application and
// item name, a StatItem whose entries are StatEntry values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "report/jce_writer.h"

namespace taf {

// All members optional.
struct StatEntry {
  std::int32_t Value = 0;  // the count or the measured value
  std::int32_t Count = 0;
  std::string Name;  // the event or measure code

  void writeFields(JceWriter& writer) const;
};

struct StatItem {
  std::int32_t Kind = 0;           // required
  std::vector<StatEntry> Entries;  // optional

  void writeFields(JceWriter& writer) const;
};

struct StatReport {
  using ItemsByName = std::map<std::string, StatItem>;

  JceBytes RunId;                                  // required
  std::string ClientInfo;                          // required
  std::string AppKey;                              // required
  std::string Extra;                               // optional
  std::map<std::string, ItemsByName> Items;        // optional, by application

  void writeFields(JceWriter& writer) const;
};

}  // namespace taf
