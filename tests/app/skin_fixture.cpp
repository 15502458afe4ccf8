/*
 * Builds the real main window from the skin on a fake host for the skin tests, finds controls in
 * it, lays out a chosen page and reads picture sizes from file headers. BuildMainWindow has to
 * come first, because Find, Locate and Show work on the control tree it stores in built. Layouts
 * and texts are read below SkinFolder.
 */
#include "tests/app/skin_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/installer_texts.h"
#include "kit/container.h"
#include "kit/tab_layout.h"
#include "kit/utf8.h"
#include "sys/product_names.h"

namespace app::test {

std::filesystem::path SkinFolder() {
  // Without LANQI_SOURCE_DIR the tests must run from the top of the source tree.
  const char* source = std::getenv("LANQI_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "skin";
}

kit::Control* MainWindow::Find(const std::wstring& name) const {
  return built.root ? built.root->FindByName(name) : nullptr;
}

kit::Control* MainWindow::Locate(const std::wstring& path) const {
  const size_t slash = path.find(L'/');
  kit::Control* at = Find(path.substr(0, slash));
  // from stands on the slash before the next index. For "item1/2/0" the loop takes child 2 of
  // item1, then child 0 of that, and ends when no slash follows. A step into something that is no
  // container gives null.
  for (size_t from = slash; at != nullptr && from != std::wstring::npos;) {
    const size_t next = path.find(L'/', from + 1);
    const int index = std::stoi(path.substr(from + 1, next - from - 1));
    auto* container = dynamic_cast<kit::Container*>(at);
    at = container != nullptr ? container->GetItemAt(index) : nullptr;
    from = next;
  }
  return at;
}

void MainWindow::Show(int page, int height) {
  auto* tabs = dynamic_cast<kit::TabLayout*>(Find(L"stepTabLayout"));
  // A failed ASSERT leaves only Show; the calling test goes on with the old layout.
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->SelectItem(page));
  built.root->SetPos({0, 0, 550, height});
}

void ForEachControl(kit::Control* control, const std::function<void(kit::Control*)>& visit) {
  visit(control);
  if (auto* box = dynamic_cast<kit::Container*>(control)) {
    for (int i = 0; i < box->GetCount(); ++i) ForEachControl(box->GetItemAt(i), visit);
  }
}

std::unique_ptr<MainWindow> BuildMainWindow() {
  auto window = std::make_unique<MainWindow>();
  kit::FolderSkinSource skin(SkinFolder().wstring());
  window->built = kit::DialogBuilder(skin).Build(L"main.xml");
  EXPECT_TRUE(window->built.ok()) << kit::Utf8FromWide(window->built.error);
  for (const auto& w : window->built.warnings) ADD_FAILURE() << kit::Utf8FromWide(w);
  std::wstring error;
  EXPECT_TRUE(window->strings.Load(skin, L"string_bundle.xml", &error)) << kit::Utf8FromWide(error);
  if (!window->built.ok()) return window;

  // host is declared before built in MainWindow, so it is destroyed after the tree that it is
  // given to.
  window->built.root->SetHost(&window->host, nullptr);
  // As BindControls sets them.
  if (kit::Control* c = window->Find(L"sysTitle")) c->SetText(std::wstring(kProductTitle) + kSysTitleSuffix);
  if (kit::Control* c = window->Find(L"licenseTitle")) c->SetText(std::wstring(kProductTitle) + kLicenseTitleSuffix);
  const std::wstring* agreement = window->strings.Find(kLicenseContentId);
  if (kit::Control* c = window->Find(L"licenseContent"); c != nullptr && agreement != nullptr) c->SetText(*agreement);
  return window;
}

namespace {

// The highest byte comes first: 01 2C gives 300. Callers make sure that at + bytes stays within b.
std::uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// C4, C8 and CC lie among the frame markers but do not start a frame.
bool IsStartOfFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<kit::Size> PictureFileSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // IHDR is the first chunk: its type stands at 12, after the 8-byte signature and the length,
  // then width at 16 and height at 20.
  if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin()) &&
      BigEndian(b, 12, 4) == BigEndian({'I', 'H', 'D', 'R'}, 0, 4)) {
    return kit::Size{static_cast<int>(BigEndian(b, 16, 4)), static_cast<int>(BigEndian(b, 20, 4))};
  }
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  // JPEG: walk the segments up to the frame header.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const unsigned char marker = b[at + 1];
    if (marker == 0xFF) {
      ++at;  // fill byte
      continue;
    }
    const size_t length = BigEndian(b, at + 2, 2);
    if (IsStartOfFrame(marker)) {
      if (at + 9 > b.size()) return std::nullopt;
      // Height comes before width in a frame header.
      return kit::Size{static_cast<int>(BigEndian(b, at + 7, 2)), static_cast<int>(BigEndian(b, at + 5, 2))};
    }
    // The length counts its own two bytes but not the marker: 16 moves at by 18.
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace app::test
