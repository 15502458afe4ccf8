// The run identifier's source on Windows.
#include <objbase.h>

#include <cstring>

#include "report/install_report.h"
#include "report/run_id.h"

void InstallReport::NewRunId() {
  GUID guid = {};
  CoCreateGuid(&guid);
  RunIdGuid parts;
  parts.data1 = guid.Data1;
  parts.data2 = guid.Data2;
  parts.data3 = guid.Data3;
  static_assert(sizeof(parts.data4) == sizeof(guid.Data4), "GUID tail is eight bytes");
  std::memcpy(parts.data4, guid.Data4, sizeof(parts.data4));
  strRunId = FormatRunId(parts);
}
