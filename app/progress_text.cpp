#include "app/progress_text.h"

#include <cstdio>

#include "app/text_util.h"

namespace app {

int ProgressPercent(float fraction) {
  // A float times 100 is exact in double, on x87 and SSE alike.
  const double percent = static_cast<double>(fraction) * 100;
  if (!(percent > 0)) return 0;
  if (percent >= 100) return 100;
  return static_cast<int>(percent);
}

std::wstring ProgressTipText(int percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%3d%%", percent);
  return WidenAscii(text);
}

std::wstring TrayProgressTip(int percent) { return L"安装进度:" + ProgressTipText(percent); }

}  // namespace app
