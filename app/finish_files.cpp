/*
 * Builds the contents of the finishing step's output as plain values, without touching the disk or
 * the registry.
 */
#include "app/finish_files.h"

#include <limits>

namespace app {

std::string ProductIdFileBytes(std::int32_t productId) {
  return "<?xml version=\"1.0\" encoding=\"GB2312\" ?> \r\n"
         "<product> \r\n"
         "<productid> \r\n"
         "<campaignId>" + std::to_string(productId) + "</campaignId> \r\n"
         "</productid> \r\n"
         "</product> ";
}

std::vector<IniValue> CustomIniValues(bool desktop, bool startMenu, bool taskbarSupported, bool taskbarSelected) {
  // Returns string literals, so the pointers kept in IniValue stay valid after this function
  // returns.
  const auto flag = [](bool on) { return on ? L"1" : L"0"; };
  return {
      {L"QuickLink", L"bCreateDesktop", flag(desktop)},
      {L"QuickLink", L"bCreateStartMenu", flag(startMenu)},
      {L"QuickLink", L"bCreateTaskBar", flag(taskbarSupported && taskbarSelected)},
  };
}

std::uint32_t EstimatedSizeKiB(float appSize) {
  const double kibibytes = static_cast<double>(appSize) * 1024;
  constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
  // Written as a negation so that NaN gives 0 too. Both bounds come before the cast, because
  // converting a double outside the target's range is undefined. 512.5 MB gives 524800.
  if (!(kibibytes > 0)) return 0;
  if (kibibytes >= kMax) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(kibibytes);
}

}  // namespace app
