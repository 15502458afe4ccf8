/*
 * Checks the order in which the carousel shows its pictures, the states in which it turns and the
 * list of image paths it draws on. The cursor tests feed it a row of ticks, each with the options
 * area collapsed or spread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/carousel.h"

namespace {

// Pictures counted from 1, as the layout names them.
std::vector<int> ShowTicks(app::CarouselCursor& cursor, const std::vector<bool>& spread, std::size_t count) {
  std::vector<int> shown;
  for (bool s : spread) {
    const auto index = cursor.Next(s, count);
    // 0 stands for a tick that gave no picture.
    shown.push_back(index ? static_cast<int>(*index) + 1 : 0);
  }
  return shown;
}

TEST(CarouselTest, Sequences) {
  struct Case {
    const char* name;
    std::vector<bool> spread;
    std::vector<int> shown;
  };
  const bool n = false;
  const bool w = true;
  // Of six pictures the collapsed cycle uses 1 to 3 and shows 2 first; the spread cycle uses 4 to
  // 6 and starts at 4.
  const Case cases[] = {
      {"collapsed", {n, n, n, n, n, n, n}, {2, 3, 1, 2, 3, 1, 2}},
      {"expanded", {w, w, w, w, w, w}, {4, 5, 6, 4, 5, 6}},
      // Each cycle keeps its own place when the options area is toggled.
      {"toggled", {n, w, n, w, n, w, w}, {2, 4, 3, 5, 1, 6, 4}},
  };
  for (const auto& c : cases) {
    app::CarouselCursor cursor;
    EXPECT_EQ(ShowTicks(cursor, c.spread, 6), c.shown) << c.name;
  }
}

TEST(CarouselTest, ShortListsNeverIndexPastTheEnd) {
  for (std::size_t count = 0; count < 6; ++count) {
    app::CarouselCursor cursor;
    // 20 ticks make 7 spread and 13 collapsed ones, enough for both cycles to wrap. No index at
    // all is accepted too.
    for (int tick = 0; tick < 20; ++tick) {
      const auto index = cursor.Next(tick % 3 == 0, count);
      if (index) {
        EXPECT_LT(*index, count);
      }
    }
  }
}

TEST(CarouselTest, TurnsFromReadyToExtracting) {
  struct Case {
    bool enabled;
    std::int32_t state;
    bool turns;
  };
  const Case cases[] = {
      {true, 0, false}, {true, 1, true},  {true, 2, true},   {true, 3, true},
      {true, 4, true},  {true, 5, false}, {true, 6, false},  {false, 3, false},
  };
  for (const auto& c : cases) EXPECT_EQ(app::CarouselTurns(c.enabled, c.state), c.turns) << c.state;
}

TEST(CarouselTest, ListFilledOnAnotherThread) {
  app::CarouselList list;
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.At(0), L"");
  std::thread prepare([&] { list.AppendDefaultImages(); });
  while (list.Count() == 0) std::this_thread::yield();
  // A count above zero need not mean that the other thread is done, so the exact checks wait for
  // the join.
  prepare.join();
  ASSERT_EQ(list.Count(), 6u);
  EXPECT_EQ(list.At(0), L"bk_local\\carouserl_bk1.jpg");
  EXPECT_EQ(list.At(5), L"bk_local\\carouserl_bk6.jpg");
  EXPECT_EQ(list.At(6), L"");
}

}  // namespace
