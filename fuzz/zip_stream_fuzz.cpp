// The streaming reader against the whole-archive reader: the archive's bytes
// arrive in chunks of fuzzed sizes and order; whenever the stream unpacks the
// archive, every entry must be what the whole-archive reader gives, and the
// stream must never have read a byte before it arrived. The input's first
// five bytes choose the arrival (seed, order, chunk size); the rest is the
// archive.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/zip/zip_stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::uint32_t seed = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                             (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
  const bool shuffled = (data[4] & 0x80) != 0;
  const std::size_t maxChunk = 1 + (static_cast<std::size_t>(data[4] & 0x7f) << 5);
  const std::string archive(reinterpret_cast<const char*>(data + 5), size - 5);
  const zip_test::StreamOutcome stream = zip_test::StreamInChunks(archive, seed, shuffled, maxChunk);
  if (!zip_test::Disagreement(stream, zip_test::ExtractWhole(archive)).empty()) __builtin_trap();
  return 0;
}
