/*
 * Turns markup text into a laid-out tree: the text becomes test.xml in a map of files,
 * DialogBuilder builds it, and the tree gets the fake host before its first layout pass.
 */
#include "tests/kit/layout_fixture.h"

#include <gtest/gtest.h>

#include "kit/utf8.h"

namespace kit::test {

std::unique_ptr<LaidOut> BuildAndLayout(const std::string& markup, const Rect& rect, MapSkinSource* extra) {
  MapSkinSource own;
  MapSkinSource& skin = extra != nullptr ? *extra : own;
  skin.Add(L"test.xml", markup);
  auto out = std::make_unique<LaidOut>();
  out->built = DialogBuilder(skin).Build(L"test.xml");
  EXPECT_TRUE(out->built.ok()) << Utf8FromWide(out->built.error);
  for (const auto& w : out->built.warnings) ADD_FAILURE() << "warning: " << Utf8FromWide(w);
  // A failed build still returns an object, without host or layout; built.ok() tells the two
  // apart.
  if (!out->built.ok()) return out;
  out->built.root->SetHost(&out->host, nullptr);
  out->Layout(rect);
  return out;
}

}  // namespace kit::test
