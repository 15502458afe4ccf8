#include "app/disk_space_text.h"

#include <cstdio>

#include "app/text_util.h"

namespace app {

namespace {

std::wstring DiskLine(std::wstring_view needed, std::wstring_view available) {
  std::wstring line = L"所需空间：";
  line += needed;
  line += L" （可用空间：";
  line += available;
  line += L"）";
  return line;
}

std::wstring MegabytesText(float megabytes) { return std::to_wstring(TruncatedMegabytes(megabytes)) + L"MB"; }

}  // namespace

float FreeMegabytes(std::uint64_t freeBytes) {
  // Stored once, so that the x87 unit of the 32-bit build rounds to single
  // precision as SSE does; the scaling by a power of two is exact.
  volatile float bytes = static_cast<float>(freeBytes);
  return bytes * (1.0f / (1024 * 1024));
}

std::wstring FormatFreeSpace(float megabytes) {
  char text[64];
  if (megabytes > 1024) {
    const float gigabytes = megabytes / 1024;
    std::snprintf(text, sizeof text, "%4.2fG", static_cast<double>(gigabytes));
  } else {
    std::snprintf(text, sizeof text, "%4.2fMB", static_cast<double>(megabytes));
  }
  return WidenAscii(text);
}

long long TruncatedMegabytes(float megabytes) {
  // Beyond every 32-bit size; also keeps the conversion defined.
  constexpr float kLimit = 1e15f;
  if (!(megabytes > 0)) return 0;
  if (megabytes >= kLimit) return static_cast<long long>(kLimit);
  return static_cast<long long>(megabytes);
}

std::wstring NeededSpaceText(float appSize) { return appSize <= 0.000001f ? L"---" : MegabytesText(appSize); }

std::wstring SurveyDiskText(float appSize, std::wstring_view freeText) {
  return DiskLine(NeededSpaceText(appSize), freeText);
}

std::wstring PathDiskText(float appSize, std::wstring_view freeText) {
  return DiskLine(MegabytesText(appSize), freeText);
}

std::wstring InvalidPathDiskText(float appSize) { return DiskLine(MegabytesText(appSize), L"---"); }

}  // namespace app
