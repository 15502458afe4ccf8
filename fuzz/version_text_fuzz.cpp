// Stored PublishVersion values and installer file names come from outside the
// program: decoding must stay in bounds, and short texts must survive a round
// trip through the scrambling.
#include <cstdint>
#include <cstring>
#include <string>

#include "report/identification_rules.h"
#include "sys/module_name.h"
#include "sys/version_scramble.h"

namespace {
constexpr char kKey[16] = "FuzzKey-0123456";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (sys::UnscrambleVersionHex(text, kKey).size() > sys::kVersionBufferBytes) __builtin_trap();

  if (size >= 1 && size <= sys::kVersionBufferBytes && std::memchr(data, 0, size) == nullptr) {
    const std::string hex = sys::ScrambleVersionBytes(text, kKey, static_cast<std::uint32_t>(size));
    if (hex.size() != 2 * sys::kVersionBufferBytes || sys::UnscrambleVersionHex(hex, kKey) != text) {
      __builtin_trap();
    }
  }

  const std::wstring path(text.begin(), text.end());
  const int campaign = report::CampaignIdFromPath(path);
  if (campaign != 1000 && !(campaign > 1000 && campaign <= 1999) && !(campaign >= 2100 && campaign <= 2999)) {
    __builtin_trap();
  }
  return 0;
}
