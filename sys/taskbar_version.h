// Which Windows versions get the taskbar pin: 6.0 to 6.3 (Vista to 8.1).
// Shared by the pin itself and the main window, which hides the option
// elsewhere.
#pragma once

namespace sys {

// True when 5.2 < major + minor x 0.1 < 6.4.
bool IsTaskbarPinVersion(unsigned long major, unsigned long minor);

}  // namespace sys
