/*
 * Writes the report's nested structs in ascending tag order. Members sent through write appear
 * even at zero or empty, while writeOptional leaves such members out.
 */
#include "report/stat_report.h"

namespace taf {

void StatEntry::writeFields(JceWriter& writer) const {
  writer.writeOptional(Value, 0);
  writer.writeOptional(Count, 1);
  writer.writeOptional(Name, 2);
}

void StatItem::writeFields(JceWriter& writer) const {
  writer.write(Kind, 0);
  writer.writeOptional(Entries, 1);
}

void StatReport::writeFields(JceWriter& writer) const {
  writer.write(RunId, 0);
  writer.write(ClientInfo, 1);
  writer.write(AppKey, 2);
  writer.writeOptional(Extra, 3);
  writer.writeOptional(Items, 4);
}

}  // namespace taf
