#include "sys/taskbar_version.h"

namespace sys {

bool IsTaskbarPinVersion(unsigned long major, unsigned long minor) {
  // In tenths, exactly: a float sum kept in x87 registers on 32-bit builds
  // would put 5.2 itself above 5.2f.
  const unsigned long long tenths = static_cast<unsigned long long>(major) * 10 + minor;
  return tenths > 52 && tenths < 64;
}

}  // namespace sys
