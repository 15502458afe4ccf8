// The main window's real skin, read from skin/ of the source tree, built by
// the kit and dressed with the texts the window sets in BindControls.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/builder.h"
#include "kit/string_table.h"
#include "tests/kit/fake_host.h"

namespace app::test {

std::filesystem::path SkinFolder();

struct MainWindow {
  kit::test::FakeHost host;
  kit::BuildResult built;
  kit::StringTable strings;

  kit::Control* Find(const std::wstring& name) const;
  // A control by name, or an unnamed one by the child indexes below a named
  // one: "item1/2/0" is the first child of item1's third child.
  kit::Control* Locate(const std::wstring& path) const;
  // Selects the page and lays the window out at 550 x height.
  void Show(int page, int height);
};

// Calls visit for the control and every control below it, parents first.
void ForEachControl(kit::Control* control, const std::function<void(kit::Control*)>& visit);

// Builds "main.xml"; fails the test on a build error or warning.
std::unique_ptr<MainWindow> BuildMainWindow();

// Width and height from a PNG or JPEG header, whatever the file is called;
// nothing for other or truncated data.
std::optional<kit::Size> PictureFileSize(const std::filesystem::path& file);

}  // namespace app::test
