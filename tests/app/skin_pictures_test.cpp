// The pictures the layouts name: that they are in the skin, as large as the
// state rectangles cut from them, and drawn at their own size unless they
// have edges to stretch between. Sizes are read from the files' headers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/carousel.h"
#include "app/main_frame_ids.h"
#include "kit/attributes.h"
#include "kit/markup.h"
#include "kit/skin_source.h"
#include "kit/utf8.h"
#include "tests/app/skin_fixture.h"

namespace app::test {
namespace {

using kit::Rect;
using kit::Size;
using kit::Utf8FromWide;

const wchar_t* const kLayoutFiles[] = {L"main.xml", L"progressLayout.xml", L"license.xml", L"sysbar.xml"};

// Every picture of the layouts with the size the tables give it.
const std::map<std::wstring, Size> kPictureSizes = {
    {L"bk/defaultbk.png", {550, 200}},      {L"bk/defaultbk2.png", {550, 200}},
    {L"bk/defaultbk3.png", {550, 200}},     {L"icon/install.png", {760, 50}},
    {L"icon/option.png", {36, 12}},         {L"icon/btn_license.png", {170, 15}},
    {L"icon/unspread.png", {85, 45}},       {L"icon/spread.png", {85, 45}},
    {L"icon/edit_bk.png", {360, 70}},       {L"icon/progress_bk.png", {350, 15}},
    {L"icon/progress_front.png", {350, 15}}, {L"icon/thumbbar.png", {24, 8}},
    {L"icon/logo.png", {18, 18}},           {L"icon/zoomIn.png", {42, 2}},
    {L"icon/close.png", {42, 14}},
};

std::optional<Size> SkinPictureSize(const std::wstring& file) {
  return PictureFileSize(SkinFolder() / kit::attr::NormalizeSkinPath(file));
}

struct Reference {
  std::wstring where;  // file:line attribute
  kit::Picture picture;
};

// Picture attributes of every element of the layout files, shared styles and
// defaults included.
std::vector<Reference> PictureReferences() {
  std::vector<Reference> out;
  kit::FolderSkinSource skin(SkinFolder().wstring());
  for (const wchar_t* file : kLayoutFiles) {
    const auto bytes = skin.Read(file);
    if (!bytes) {
      ADD_FAILURE() << "missing " << Utf8FromWide(file);
      continue;
    }
    const kit::MarkupResult doc = kit::ParseMarkup(*bytes);
    EXPECT_TRUE(doc.ok) << Utf8FromWide(file);
    std::function<void(const kit::MarkupNode&)> walk = [&](const kit::MarkupNode& node) {
      for (const auto& [name, value] : node.attributes) {
        if (name.size() < 5 || name.compare(name.size() - 5, 5, L"image") != 0) continue;
        const std::wstring where = std::wstring(file) + L":" + std::to_wstring(node.line) + L" " + name;
        const auto picture = kit::attr::ParsePicture(value);
        EXPECT_TRUE(picture.has_value()) << Utf8FromWide(where);
        if (picture) out.push_back({where, *picture});
      }
      for (const auto& child : node.children) walk(child);
    };
    walk(doc.root);
  }
  return out;
}

TEST(MainSkinPictures, NamedPicturesHaveTheirSizesAndHoldTheirStates) {
  std::set<std::wstring> named;
  for (const Reference& r : PictureReferences()) {
    SCOPED_TRACE(Utf8FromWide(r.where));
    named.insert(r.picture.file);
    const auto size = SkinPictureSize(r.picture.file);
    ASSERT_TRUE(size.has_value()) << "no picture " << Utf8FromWide(r.picture.file);
    const auto want = kPictureSizes.find(r.picture.file);
    ASSERT_NE(want, kPictureSizes.end()) << "not in the table: " << Utf8FromWide(r.picture.file);
    EXPECT_EQ(*size, want->second);
    if (r.picture.has_source) {
      const Rect& s = r.picture.source;
      EXPECT_FALSE(s.IsEmpty());
      EXPECT_TRUE(s.left >= 0 && s.top >= 0 && s.right <= size->cx && s.bottom <= size->cy);
    }
  }
  std::set<std::wstring> listed;
  for (const auto& [file, size] : kPictureSizes) listed.insert(file);
  EXPECT_EQ(named, listed);
}

// A picture drawn larger or smaller than its part of the file is smeared;
// only pictures with corners stretch their middle.
void ExpectDrawnAtOwnSize(const kit::test::FakeCanvas& canvas) {
  for (const auto& op : canvas.Of("picture")) {
    const kit::Picture& p = op.picture;
    SCOPED_TRACE(Utf8FromWide(p.file));
    const auto file_size = SkinPictureSize(p.file);
    ASSERT_TRUE(file_size.has_value());
    const Size from = p.has_source ? Size{p.source.Width(), p.source.Height()} : *file_size;
    const Rect to = p.has_dest ? p.dest.Offset(op.rect.left, op.rect.top) : op.rect;
    EXPECT_TRUE(to.left >= op.rect.left && to.top >= op.rect.top && to.right <= op.rect.right &&
                to.bottom <= op.rect.bottom);
    if (p.corner == Rect{}) {
      EXPECT_EQ((Size{to.Width(), to.Height()}), from);
    } else {
      EXPECT_GE(to.Width(), p.corner.left + p.corner.right);
      EXPECT_GE(to.Height(), p.corner.top + p.corner.bottom);
    }
  }
}

TEST(MainSkinPictures, DrawnAtTheirOwnSizeUnlessCornered) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  size_t drawn = 0;
  for (bool hot : {false, true}) {
    for (int page = 0; page < 4; ++page) {
      SCOPED_TRACE("page " + std::to_string(page) + (hot ? ", hot" : ""));
      w->Show(page, kWindowHeightExpanded);
      // The mouse over every control brings out the hot pictures.
      if (hot) {
        ForEachControl(w->built.root.get(),
                       [](kit::Control* c) { c->DoEvent(kit::test::Plain(kit::EventType::kMouseEnter)); });
      }
      kit::test::FakeCanvas canvas;
      w->built.root->DoPaint(canvas, {0, 0, 550, kWindowHeightExpanded});
      ExpectDrawnAtOwnSize(canvas);
      drawn += canvas.Of("picture").size();
    }
  }
  EXPECT_GT(drawn, 0u);
}

// The carousel timer hands these names to carousel_contorl as they stand.
TEST(MainSkinPictures, CarouselPicturesFillTheBanner) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  w->Show(1, kWindowHeightCollapsed);
  kit::Control* carousel = w->Find(L"carousel_contorl");
  ASSERT_NE(carousel, nullptr);
  for (const wchar_t* file : kCarouselImages) {
    SCOPED_TRACE(Utf8FromWide(file));
    const auto size = SkinPictureSize(file);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, (Size{550, 200}));
    ASSERT_TRUE(carousel->SetBkImage(std::wstring_view(file)));
    kit::test::FakeCanvas canvas;
    carousel->DoPaint(canvas, carousel->GetPos());
    ASSERT_EQ(canvas.Of("picture").size(), 1u);
    ExpectDrawnAtOwnSize(canvas);
  }
}

struct Drawn {
  const wchar_t* file;
  Rect control;
  Rect source;
};

// The first page as the window opens: collapsed, install button disabled,
// licence box ticked. Nothing of the options area is painted.
TEST(MainSkinPictures, FirstPageAsTheWindowOpens) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  w->Show(0, kWindowHeightCollapsed);
  kit::test::FakeCanvas canvas;
  w->built.root->DoPaint(canvas, {0, 0, 550, kWindowHeightCollapsed});
  const Drawn wants[] = {
      {L"icon/install.png", {180, 260, 370, 310}, {570, 0, 760, 50}},
      {L"icon/option.png", {20, 340, 124, 355}, {24, 0, 36, 12}},
      {L"icon/btn_license.png", {124, 340, 209, 355}, {0, 0, 85, 15}},
      {L"icon/unspread.png", {445, 340, 530, 355}, {0, 0, 85, 15}},
      {L"icon/zoomIn.png", {502, 10, 516, 24}, {0, 0, 14, 2}},
      {L"icon/close.png", {526, 10, 540, 24}, {0, 0, 14, 14}},
  };
  const auto pictures = canvas.Of("picture");
  for (const Drawn& d : wants) {
    SCOPED_TRACE(Utf8FromWide(d.file));
    int found = 0;
    for (const auto& op : pictures) {
      if (op.picture.file != d.file) continue;
      ++found;
      EXPECT_EQ(op.rect, d.control);
      EXPECT_EQ(op.picture.source, d.source);
    }
    EXPECT_EQ(found, 1);
  }
  for (const auto& op : canvas.ops) {
    if (op.kind != "clip" && op.kind != "unclip") {
      EXPECT_LT(op.rect.top, kWindowHeightCollapsed) << op.kind;
    }
  }
  // The check box is drawn in its 12-pixel square, 3 down.
  for (const auto& op : pictures) {
    if (op.picture.file == L"icon/option.png") {
      EXPECT_EQ(op.picture.dest, (Rect{0, 3, 12, 15}));
    }
  }
}

}  // namespace
}  // namespace app::test
