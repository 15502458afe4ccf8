/*
 * Checks the growing buffer that collects a response body. It starts with a fixed capacity,
 * doubles until an appended chunk fits and stops at kMaxSize. Growth is tested both through Append
 * and directly through GrownCapacity, which reaches the limit without allocating that much.
 */
#include "net/response_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResponseBufferTest, StartsZeroedAt10240) {
  net::ResponseBuffer buffer;
  EXPECT_EQ(buffer.capacity(), 10240u);
  EXPECT_EQ(buffer.size(), 0u);
  for (std::size_t i = 0; i < buffer.capacity(); ++i) ASSERT_EQ(buffer.data()[i], 0);
}

TEST(ResponseBufferTest, ChunksAppendAndCapacityDoublesUntilTheyFit) {
  net::ResponseBuffer buffer;
  std::string expected;
  struct Step {
    std::size_t chunk;
    std::size_t capacity;
  };
  // The sizes add up across the steps: 10241 bytes are held before the big chunk and 60241 are
  // needed after it, so the capacity goes from 20480 through 40960 to 81920.
  const Step steps[] = {
      {10000, 10240},   // fits
      {240, 10240},     // exactly full
      {1, 20480},       // one more byte doubles
      {50000, 81920},   // one big chunk doubles twice
      {0, 81920},
  };
  char fill = 'a';
  for (const auto& s : steps) {
    const std::string chunk(s.chunk, fill++);
    ASSERT_TRUE(buffer.Append(chunk.data(), chunk.size()));
    expected += chunk;
    EXPECT_EQ(buffer.capacity(), s.capacity);
    ASSERT_EQ(buffer.size(), expected.size());
  }
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected);
}

TEST(ResponseBufferTest, GrowthNeverOverflows) {
  constexpr std::size_t kLimit = net::ResponseBuffer::kMaxSize;
  EXPECT_EQ(net::ResponseBuffer::GrownCapacity(10240, 10241, kLimit), 20480u);
  EXPECT_EQ(net::ResponseBuffer::GrownCapacity(0, 5, kLimit), 10240u);
  // Doubling would pass the limit: the limit itself is the last step.
  EXPECT_EQ(net::ResponseBuffer::GrownCapacity(kLimit / 2 + 1, kLimit / 2 + 2, kLimit), kLimit);
  EXPECT_EQ(net::ResponseBuffer::GrownCapacity(kLimit - 1, kLimit, kLimit), kLimit);
  // Where kLimit equals SIZE_MAX, kLimit + 1 would wrap to 0. A result of 0 means that no allowed
  // capacity is enough.
  if constexpr (kLimit < SIZE_MAX) {
    EXPECT_EQ(net::ResponseBuffer::GrownCapacity(10240, kLimit + 1, kLimit), 0u);
  }
}

// The literal is far shorter than the size passed with it, so the refusal must come before any
// byte is copied.
TEST(ResponseBufferTest, RefusedChunkLeavesTheBodyAsItWas) {
  net::ResponseBuffer buffer;
  ASSERT_TRUE(buffer.Append("abc", 3));
  // A chunk that would take the body past the 32-bit count.
  EXPECT_FALSE(buffer.Append("x", net::ResponseBuffer::kMaxSize));
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "abc");
  EXPECT_EQ(buffer.capacity(), 10240u);
}

}  // namespace
