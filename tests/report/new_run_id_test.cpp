/*
 * Checks that run ids are 32 lower-case hex characters in version-4 form and differ between runs.
 * MakeRunId takes its GUID and random sources as arguments, so the tests can pass in functions
 * that fail and follow the fallbacks through the log.
 */
#include <windows.h>
#include <ntsecapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/install_report.h"
#include "report/run_id.h"
#include "report/run_id_source.h"
#include "tests/support/log_tail.h"

namespace {

using testing_support::LogTail;

const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"runid"));

void ExpectRandomGuidText(const std::string& id) {
  // The length comes first and ends the helper on failure, because id[12] below needs a string
  // that long.
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_NE(id, std::string(32, '0'));
  EXPECT_EQ(HexToBytes(id).size(), 16u);
  // A version-4 GUID: the version nibble leads the third part.
  EXPECT_EQ(id[12], '4') << id;
}

TEST(NewRunIdTest, ThirtyTwoLowerCaseHexCharactersFreshEachRun) {
  InstallReport first;
  first.NewRunId();
  ExpectRandomGuidText(first.strRunId);
  InstallReport second;
  second.NewRunId();
  EXPECT_NE(first.strRunId, second.strRunId);
}

// The HRESULT is 0x80010106, the code the first expected log line ends in.
HRESULT WINAPI NoGuid(GUID*) { return RPC_E_CHANGED_MODE; }
BOOLEAN WINAPI NoRandom(PVOID, ULONG) {
  ::SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

// Without a GUID the id must still differ from run to run: never all zero.
TEST(NewRunIdTest, FailedGuidFallsBackToRandomBytesAndIsLogged) {
  const std::string guidFailed = "[InstallReport::NewRunId] CoCreateGuid failed, code 0x80010106";
  struct Case {
    const char* name;
    RandomSource random;
    std::vector<std::string> lines;
  };
  // In the second case both sources fail, with ERROR_NOT_SUPPORTED, 50 or hex 32, as the logged
  // code. The ids must still be well formed and differ.
  const Case cases[] = {
      {"random bytes", RtlGenRandom, {guidFailed}},
      {"clock", NoRandom, {guidFailed, "[InstallReport::NewRunId] RtlGenRandom failed, code 0x00000032"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LogTail log;
    const std::string first = MakeRunId(NoGuid, c.random);
    ExpectRandomGuidText(first);
    EXPECT_EQ(log.Lines(), c.lines);
    EXPECT_NE(MakeRunId(NoGuid, c.random), first);
  }
}

}  // namespace
