#include <gtest/gtest.h>

#include <string>

#include "app/install_state.h"
#include "app/start_gate.h"

namespace {

// Events in the order a person and the preparation thread make them:
// L opens the licence page, K is its OK, V the version information applied.
struct Events {
  std::int32_t state = kStateStarting;
  app::StartGate gate;
  void Apply(char event) {
    switch (event) {
      case 'L':
        state = gate.OpenLicensePage(state);
        break;
      case 'K':
        state = gate.CloseLicensePage(state);
        break;
      case 'V':
        state = gate.VersionApplied(state);
        break;
    }
  }
};

TEST(StartGateTest, LicencePageAndVersionInformationInAnyOrder) {
  struct Case {
    const char* events;
    std::int32_t state;
    bool installMayStart;
  };
  const Case cases[] = {
      {"", kStateStarting, false},
      {"V", kStateReady, true},
      // The licence page before update.cfg arrived: OK goes back to state 0,
      // and the install button does nothing.
      {"L", kStateLicensePage, false},
      {"LK", kStateStarting, false},
      {"LLK", kStateStarting, false},
      {"LKK", kStateStarting, false},
      {"LKV", kStateReady, true},
      // It arrives while the page is open: the page stays, OK leads to 1.
      {"LV", kStateLicensePage, false},
      {"LVK", kStateReady, true},
      {"VL", kStateLicensePage, false},
      {"VLK", kStateReady, true},
      {"VLLK", kStateReady, true},
      {"LKLVK", kStateReady, true},
      {"K", kStateStarting, false},
  };
  for (const auto& c : cases) {
    Events run;
    for (const char* e = c.events; *e != '\0'; ++e) run.Apply(*e);
    EXPECT_EQ(run.state, c.state) << c.events;
    EXPECT_EQ(run.gate.InstallMayStart(run.state), c.installMayStart) << c.events;
  }
}

// Once an installation runs, neither the page's OK nor a late arrival
// changes its state.
TEST(StartGateTest, LaterStatesStay) {
  for (const std::int32_t state :
       {kStatePreparing, kStateDownloading, kStateExtracting, kStateFinishing}) {
    app::StartGate gate;
    EXPECT_EQ(gate.VersionApplied(state), state);
    EXPECT_EQ(gate.CloseLicensePage(state), state);
    EXPECT_FALSE(gate.InstallMayStart(state));
  }
}

}  // namespace
