/*
 * Runs a table of fractions through the percent conversion and feeds the resulting integer, not
 * the expected one, to both text builders, so a wrong percent fails the text checks too.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/progress_text.h"

namespace {

TEST(ProgressTextTest, PercentAndTexts) {
  struct Case {
    float fraction;
    int percent;
    const wchar_t* tip;
    const wchar_t* tray;
  };
  // Fractions are cut, not rounded: 0.999 gives 99. NaN counts as 0, infinity as 100, and blanks
  // pad the number to three places.
  const Case cases[] = {
      {0, 0, L"  0%", L"安装进度:  0%"},
      {0.05f, 5, L"  5%", L"安装进度:  5%"},
      {0.429f, 42, L" 42%", L"安装进度: 42%"},
      {0.999f, 99, L" 99%", L"安装进度: 99%"},
      {0.29f, 28, L" 28%", L"安装进度: 28%"},  // 28.9999992, not a float product rounded up to 29
      {1, 100, L"100%", L"安装进度:100%"},
      {1.7f, 100, L"100%", L"安装进度:100%"},
      {-0.2f, 0, L"  0%", L"安装进度:  0%"},
      {std::numeric_limits<float>::quiet_NaN(), 0, L"  0%", L"安装进度:  0%"},
      {std::numeric_limits<float>::infinity(), 100, L"100%", L"安装进度:100%"},
  };
  for (const auto& c : cases) {
    const int percent = app::ProgressPercent(c.fraction);
    EXPECT_EQ(percent, c.percent) << c.fraction;
    EXPECT_EQ(app::ProgressTipText(percent), c.tip) << c.fraction;
    EXPECT_EQ(app::TrayProgressTip(percent), c.tray) << c.fraction;
  }
}

}  // namespace
