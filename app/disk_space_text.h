// Sizes as the first page shows them: the free space of a drive and the
// space line under the install directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Free bytes as megabytes in single precision.
float FreeMegabytes(std::uint64_t freeBytes);
// "%4.2fG" of megabytes / 1024 above 1024 MB, else "%4.2fMB": 512.5 gives
// "512.50MB", 20480 gives "20.00G".
std::wstring FormatFreeSpace(float megabytes);
// Megabytes cut to a whole number; never negative. Wider than int, so that
// the largest AppSize (4294967295) is shown as it is.
long long TruncatedMegabytes(float megabytes);
// "---" for no size (at most 0.000001), else "%dMB" of the truncated size.
std::wstring NeededSpaceText(float appSize);

// "所需空间：%s （可用空间：%s）": the line after the drive survey.
std::wstring SurveyDiskText(float appSize, std::wstring_view freeText);
// "所需空间：%dMB （可用空间：%s）": after a valid typed or browsed path.
std::wstring PathDiskText(float appSize, std::wstring_view freeText);
// "所需空间：%dMB （可用空间：---）": after an invalid typed path.
std::wstring InvalidPathDiskText(float appSize);

}  // namespace app
