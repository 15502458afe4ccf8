// Builds a layout from markup text and lays it out in a fake window.
#pragma once

#include <memory>
#include <string>

#include "kit/builder.h"
#include "kit/skin_source.h"
#include "tests/kit/fake_host.h"

namespace kit::test {

struct LaidOut {
  FakeHost host;
  BuildResult built;

  Control* Find(const wchar_t* name) const { return built.root ? built.root->FindByName(name) : nullptr; }
  // Lays the tree out again in rect, as the window does after NeedUpdate.
  void Layout(const Rect& rect) { built.root->SetPos(rect); }
};

// Builds the markup (the file "test.xml" of a skin that also holds extra
// files) and lays it out in rect. Fails the test when the build fails.
std::unique_ptr<LaidOut> BuildAndLayout(const std::string& markup, const Rect& rect,
                                        MapSkinSource* extra = nullptr);

}  // namespace kit::test
