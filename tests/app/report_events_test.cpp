#include <gtest/gtest.h>

#include <thread>

#include "app/report_events.h"

namespace {

TEST(ReportEventsTest, CapUnlessForced) {
  app::ReportEventList events;
  for (int i = 0; i < 199; ++i) EXPECT_TRUE(events.Add(std::to_string(i), false));
  EXPECT_TRUE(events.Add("199", false));   // the 200th still fits
  EXPECT_FALSE(events.Add("200", false));  // dropped
  EXPECT_TRUE(events.Add("9100", true));   // forced codes always go in
  EXPECT_FALSE(events.Add("201", false));
  EXPECT_EQ(events.Size(), 201u);

  const auto taken = events.TakeAll();
  ASSERT_EQ(taken.size(), 201u);
  EXPECT_EQ(taken.front(), "0");
  EXPECT_EQ(taken[199], "199");
  EXPECT_EQ(taken.back(), "9100");
  EXPECT_EQ(events.Size(), 0u);
  EXPECT_TRUE(events.Add("7", false));  // room again after the report took them
}

// The preparation thread, the package thread and the UI thread queue codes
// at the same time; none may be lost and the cap must hold.
TEST(ReportEventsTest, ThreeThreadsAtOnce) {
  app::ReportEventList events;
  constexpr int kPerThread = 500;
  auto forced = [&](const std::string& tag) {
    for (int i = 0; i < kPerThread; ++i) events.Add(tag, true);
  };
  auto capped = [&] {
    for (int i = 0; i < kPerThread; ++i) events.Add("c", false);
  };
  std::thread prepare(forced, "p");
  std::thread package(forced, "k");
  std::thread ui(capped);
  prepare.join();
  package.join();
  ui.join();
  const auto taken = events.TakeAll();
  std::size_t p = 0, k = 0, c = 0;
  for (const auto& code : taken) {
    p += code == "p";
    k += code == "k";
    c += code == "c";
  }
  EXPECT_EQ(p, static_cast<std::size_t>(kPerThread));
  EXPECT_EQ(k, static_cast<std::size_t>(kPerThread));
  EXPECT_LE(c, app::kReportEventCap);
  EXPECT_EQ(p + k + c, taken.size());
}

}  // namespace

// Every refusal of update.cfg has a code of its own, so that the report says
// which check failed in the field; the codes never move.
TEST(ReportEventsTest, TrustRefusalCodes) {
  using trust::TrustVerdict;
  const std::pair<TrustVerdict, std::string> codes[] = {
      {TrustVerdict::kAccepted, ""},           {TrustVerdict::kSignatureMissing, "9020"},
      {TrustVerdict::kSignatureMalformed, "9021"}, {TrustVerdict::kUnknownKey, "9022"},
      {TrustVerdict::kBadSignature, "9023"},   {TrustVerdict::kSerialMissing, "9024"},
      {TrustVerdict::kSerialLower, "9025"},    {TrustVerdict::kExpiresMalformed, "9026"},
      {TrustVerdict::kExpired, "9027"},
  };
  for (const auto& [verdict, code] : codes) EXPECT_EQ(app::TrustRefusalEvent(verdict), code);
}
