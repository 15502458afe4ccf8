/*
 * Holds the progress listener and size total shared by downloads, and converts byte counts for
 * them.
 */
#include "net/download_progress.h"

#include <limits>

LibCurlCallBack* g_pLibCurlCallBack = nullptr;
std::uint32_t g_dwDownloadTotal = 0;

namespace net {

bool ProgressFraction(std::uint64_t done, std::uint64_t total, float& fraction) {
  if (total == 0) return false;
  // The division is done in double because a float holds whole numbers exactly only up to 2^24.
  fraction = static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
  return true;
}

std::uint32_t ClampToU32(std::uint64_t value) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value > kMax ? kMax : value);
}

}  // namespace net
