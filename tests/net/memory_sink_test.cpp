/*
 * Checks a byte sink that fills to exactly its limit, then refuses everything until it is cleared.
 */
#include <gtest/gtest.h>

#include "net/memory_sink.h"

namespace {

TEST(MemorySinkTest, RefusesPastTheLimitAndKeepsNothingOfThatChunk) {
  net::MemorySink sink(10);
  EXPECT_TRUE(sink.Append("12345", 5));
  EXPECT_TRUE(sink.Append("67890", 5));
  EXPECT_FALSE(sink.Append("x", 1));
  EXPECT_EQ(sink.Bytes(), "1234567890");
  EXPECT_TRUE(sink.Refused());
  EXPECT_FALSE(sink.Append("", 0)) << "refused until cleared";
  sink.Clear();
  EXPECT_TRUE(sink.Bytes().empty());
  EXPECT_FALSE(sink.Refused());
  // One chunk of 11 against a limit of 10 stores nothing, not even its first ten bytes.
  EXPECT_FALSE(sink.Append("12345678901", 11));
  EXPECT_TRUE(sink.Bytes().empty());
}

}  // namespace
