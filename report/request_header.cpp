/*
 * Maps the header members to tags 1 to 12 for both directions. Both methods go in ascending tag
 * order, because the reader stops at a larger tag and would miss a field asked for too late.
 */
#include "report/request_header.h"

#include "report/jce_reader.h"

namespace taf {

void RequestHeader::writeFields(JceWriter& writer) const {
  writer.writeOptional(Version, 1);
  writer.writeOptional(Spare2, 2);
  writer.writeOptional(Spare3, 3);
  writer.writeOptional(Spare4, 4);
  writer.writeOptional(Spare5, 5);
  writer.writeOptional(ServantName, 6);
  writer.writeOptional(FuncName, 7);
  writer.writeOptional(Body, 8);
  writer.writeOptional(Spare9, 9);
  writer.writeOptional(Spare10, 10);
  writer.writeOptional(Spare11, 11);
  writer.writeOptional(Spare12, 12);
}

void RequestHeader::readFields(JceReader& reader) {
  // An absent field leaves its member unchanged, and the writer omits defaults. Without these
  // resets a reused header would show an old value where the sender meant zero or empty.
  Version = 0;
  Spare2 = 0;
  Spare3 = 0;
  Spare4 = 0;
  Spare5 = 0;
  ServantName.clear();
  FuncName.clear();
  Spare9 = 0;
  Spare10.clear();
  reader.read(Version, 1, false);
  reader.read(Spare2, 2, false);
  reader.read(Spare3, 3, false);
  reader.read(Spare4, 4, false);
  reader.read(Spare5, 5, false);
  reader.read(ServantName, 6, false);
  reader.read(FuncName, 7, false);
  reader.read(Body, 8, false);
  reader.read(Spare9, 9, false);
  reader.read(Spare10, 10, false);
  reader.read(Spare11, 11, false);
  reader.read(Spare12, 12, false);
}

}  // namespace taf
