/*
 * Runs DecidePackageOutcome over a table of thread endings and compares the outcome it picks. A
 * package that is ready finishes even after a stop request, so packageOk outranks keepWorking.
 * Without it, a failed download is reported only while work should go on and the user has not been
 * told already.
 */
#include <gtest/gtest.h>

#include "app/install_state.h"
#include "app/package_outcome.h"

namespace {

// What the progress timer does with the package thread's end.
TEST(PackageOutcomeTest, AfterTheThreadEnded) {
  using app::PackageOutcome;
  constexpr std::int32_t kStillActive = 259;  // a thread that never ran keeps this exit code
  struct Case {
    const char* what;
    bool packageOk;
    std::int32_t result;
    std::int32_t state;
    bool keepWorking;
    PackageOutcome outcome;
  };
  // Single inputs decide the failures: with result 0 and keepWorking true, kStateDownloading gives
  // kDownloadFailed but kStateExtracting gives kNothing.
  const Case cases[] = {
      {"installed", true, 0, kStateExtracting, true, PackageOutcome::kFinish},
      {"installed, then the user asked to stop", true, 0, kStateExtracting, false, PackageOutcome::kFinish},
      {"download failed", false, 0, kStateDownloading, true, PackageOutcome::kDownloadFailed},
      {"download failed before the name was read", false, 0, kStatePreparing, true, PackageOutcome::kDownloadFailed},
      {"thread never ran", false, kStillActive, kStateReady, true, PackageOutcome::kDownloadFailed},
      {"extraction failed: already told", false, 0, kStateExtracting, true, PackageOutcome::kNothing},
      {"no package name: already told", false, -1, kStatePreparing, true, PackageOutcome::kNothing},
      {"stopped by the user: window closing", false, 0, kStateDownloading, false, PackageOutcome::kNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::DecidePackageOutcome(c.packageOk, c.result, c.state, c.keepWorking), c.outcome) << c.what;
  }
}

}  // namespace
