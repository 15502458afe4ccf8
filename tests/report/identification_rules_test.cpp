/*
 * Checks two rules that depend only on their arguments: the layout of the XUA string, and the
 * campaign number read from a program's path.
 */
#include "report/identification_rules.h"

#include <gtest/gtest.h>

namespace {

// The first two fields form SN, the third goes to MN and the fourth to SDK; the last two do not
// appear. The machine row is width, height, then the three parts of the Windows version. The
// campaign is written twice.
TEST(IdentificationRulesTest, XuaLayout) {
  struct Case {
    ClientInfoFields fields;
    report::XuaMachine machine;
    int campaign;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {{}, {1920, 1080, 6, 2, 9200}, 1000,
       L"SN=_&VN=0_0_0_&RL=1920_1080&OS=6.2.9200&CHID=1000_1000&MN=&SDK=&MO=&VC=&RV="},
      {{}, {1280, 1024, 10, 0, 4294967295UL}, 2100,
       L"SN=_&VN=0_0_0_&RL=1280_1024&OS=10.0.4294967295&CHID=2100_2100&MN=&SDK=&MO=&VC=&RV="},
      {{{L"a", L"b", L"mn", L"sdk", L"unused4", L"unused5"}}, {0, 0, 5, 1, 2600}, 1999,
       L"SN=a_b&VN=0_0_0_&RL=0_0&OS=5.1.2600&CHID=1999_1999&MN=mn&SDK=sdk&MO=&VC=&RV="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(report::FormatXua(c.fields, c.machine, c.campaign), c.expected);
  }
}

// The number follows the first "_" of the file name up to its first dot. Values from 1000 to 1999
// and from 2100 to 2999 are taken; the rest fall back to 1000. "setup_1500_x" still gives 1500,
// because _wtoi stops at the second "_".
TEST(IdentificationRulesTest, CampaignFromFileName) {
  struct Case {
    const wchar_t* path;
    int expected;
  };
  const Case cases[] = {
      {L"C:\\Users\\a\\Downloads\\setup_1024.exe", 1024},
      {L"C:\\d\\setup_2100.exe", 2100},
      {L"C:\\d\\setup_2999.exe", 2999},
      {L"C:\\d\\setup_1999.exe", 1999},
      {L"C:\\d\\setup_1000.exe", 1000},
      {L"C:\\d\\setup_2050.exe", 1000},   // between the two ranges
      {L"C:\\d\\setup_3000.exe", 1000},
      {L"C:\\d\\setup_0999.exe", 1000},
      {L"C:\\d\\setup.exe", 1000},        // no "_"
      {L"C:\\d\\setup_1500_x.exe", 1500},
      {L"C:\\d\\a_b_1500.exe", 1000},     // after the first "_" comes "b"
      {L"C:\\d\\setup.v2_1500.exe", 1000},  // the base ends at the first dot
      {L"C:\\d\\setup_1500", 1000},       // no dot
      {L"setup_1500.exe", 1000},          // no backslash
      {L"C:\\d.x\\setup_1500.exe", 1500},  // dots in folders do not count
      {L"C:\\d\\setup_ \t+1234.exe", 1234},  // _wtoi: white space and sign
      {L"C:\\d\\setup_-1234.exe", 1000},
      {L"C:\\d\\setup_99999999999999999999.exe", 1000},
      {L"C:\\d\\setup_12x.exe", 1000},
      {L"C:\\d\\澜启_2200.exe", 2200},
  };
  for (const auto& c : cases) {
    // Shows the address of the path rather than its text.
    EXPECT_EQ(report::CampaignIdFromPath(c.path), c.expected) << static_cast<const void*>(c.path);
  }
}

}  // namespace
