#include <gtest/gtest.h>

#include "report/install_report.h"
#include "report/run_id.h"

namespace {

TEST(NewRunIdTest, ThirtyTwoLowerCaseHexCharactersFreshEachRun) {
  InstallReport first;
  first.NewRunId();
  ASSERT_EQ(first.strRunId.size(), 32u);
  EXPECT_EQ(first.strRunId.find_first_not_of("0123456789abcdef"), std::string::npos) << first.strRunId;
  EXPECT_EQ(HexToBytes(first.strRunId).size(), 16u);

  InstallReport second;
  second.NewRunId();
  EXPECT_NE(first.strRunId, second.strRunId);
  // A version-4 GUID: the version nibble leads the third part.
  EXPECT_EQ(first.strRunId[12], '4') << first.strRunId;
}

}  // namespace
