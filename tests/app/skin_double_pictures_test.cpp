// The @2x pictures drawn above 125 %: each beside its 1x file, of the same
// kind, exactly twice its size, so the state rectangles of the layouts cut
// the same states out of both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kit/picture_pieces.h"
#include "tests/app/skin_fixture.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;

bool IsPicture(const fs::path& p) { return p.extension() == ".png" || p.extension() == ".jpg"; }
// The length test is strict, so a stem that is nothing but "@2x" counts as a 1x picture.
bool IsDouble(const fs::path& p) {
  const std::string stem = p.stem().string();
  return stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0;
}

// The first bytes tell PNG from JPEG whatever the extension says. A shorter file leaves zeros at
// the end.
std::string Magic(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char bytes[4] = {};
  in.read(bytes, sizeof(bytes));
  return std::string(bytes, sizeof(bytes));
}

TEST(SkinDoublePictures, EveryPictureHasItsTwinAtTwiceTheSize) {
  std::set<fs::path> singles;
  std::set<fs::path> doubles;
  for (const auto& entry : fs::recursive_directory_iterator(SkinFolder())) {
    const fs::path rel = fs::relative(entry.path(), SkinFolder());
    // The first part of the relative path is the top folder, so everything below skin/src is left
    // out.
    if (!entry.is_regular_file() || !IsPicture(rel) || *rel.begin() == "src") continue;
    (IsDouble(rel) ? doubles : singles).insert(rel);
  }
  ASSERT_FALSE(singles.empty());
  for (const fs::path& one : singles) {
    const fs::path two = kit::DoublePictureName(one.generic_wstring());
    SCOPED_TRACE(one.generic_string());
    // A missing twin ends the whole test here, before the orphans are looked at.
    ASSERT_EQ(doubles.count(two), 1u) << "no " << two.generic_string();
    // Each twin found is struck off, so whatever is still in doubles after the loop has no 1x
    // picture.
    doubles.erase(two);
    const auto small = PictureFileSize(SkinFolder() / one);
    const auto big = PictureFileSize(SkinFolder() / two);
    ASSERT_TRUE(small && big);
    EXPECT_EQ(big->cx, 2 * small->cx);
    EXPECT_EQ(big->cy, 2 * small->cy);
    EXPECT_EQ(Magic(SkinFolder() / one), Magic(SkinFolder() / two));
  }
  for (const fs::path& orphan : doubles) ADD_FAILURE() << orphan.generic_string() << " has no 1x picture";
}

}  // namespace
}  // namespace app::test
