// The progress page and tray texts of the package download.
#pragma once

#include <string>

namespace app {

// m_fProgress x 100, truncated, limited to 0..100 (a fraction above 1 shows
// 100; a value that is not a number shows 0).
int ProgressPercent(float fraction);
// progressTip: "%3d%%", e.g. "  0%", "100%".
std::wstring ProgressTipText(int percent);
// Tray tip while the progress timer runs: "安装进度:%3d%%".
std::wstring TrayProgressTip(int percent);

}  // namespace app
