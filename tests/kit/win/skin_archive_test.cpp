// The skin archive read from a ZIP block in memory.
#include "kit/win/skin_archive.h"

#include <gtest/gtest.h>

#include "tests/kit/win/kit_win_test_files.h"

namespace kit {
namespace {

TEST(SkinArchive, FindsEntriesWithEitherSeparator) {
  const std::string zip = kit_test::ReadBytes("Z:" LANQI_KIT_TEST_SKIN_ZIP);
  ASSERT_FALSE(zip.empty());
  SkinArchive archive(zip.data(), zip.size());
  ASSERT_TRUE(archive.IsOpen());
  const std::string png = kit_test::ReadBytes(kit_test::Fixture("alpha_3x2.png"));

  // Four spellings of one entry: either separator, a leading "./" and a leading separator must all
  // lead to the same bytes.
  for (const wchar_t* path : {L"fixtures/alpha_3x2.png", L"fixtures\\alpha_3x2.png", L"./fixtures/alpha_3x2.png",
                              L"\\fixtures\\alpha_3x2.png"}) {
    EXPECT_TRUE(archive.Contains(path));
    const auto bytes = archive.Read(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, png);
  }
  // No match for a folder, a bare file name or an empty path. Case counts too, so FIXTURES is not
  // fixtures.
  for (const wchar_t* path : {L"fixtures", L"fixtures/", L"alpha_3x2.png", L"", L"FIXTURES/alpha_3x2.png"}) {
    EXPECT_FALSE(archive.Read(path)) << path;
  }
}

TEST(SkinArchive, BlocksThatAreNoArchive) {
  const std::string zip = kit_test::ReadBytes("Z:" LANQI_KIT_TEST_SKIN_ZIP);
  // A ZIP ends with the record that locates its directory; cutting 10 bytes damages it, so the
  // archive must not open.
  const std::string blocks[] = {"", "not a zip at all", zip.substr(0, zip.size() - 10)};
  for (const std::string& block : blocks) {
    SkinArchive archive(block.data(), block.size());
    EXPECT_FALSE(archive.IsOpen());
    // Reading from an archive that did not open gives an empty result.
    EXPECT_FALSE(archive.Read(L"fixtures/alpha_3x2.png"));
  }
  SkinArchive none(nullptr, 0);
  EXPECT_FALSE(none.IsOpen());
}

}  // namespace
}  // namespace kit
