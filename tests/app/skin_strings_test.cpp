// The skin's string table and the user agreement as the licence page shows it.
#include <gtest/gtest.h>

#include "app/installer_texts.h"
#include "app/main_frame_ids.h"
#include "kit/rich_edit.h"
#include "kit/utf8.h"
#include "sys/product_names.h"
#include "tests/app/skin_fixture.h"

namespace app::test {
namespace {

using kit::Utf8FromWide;

TEST(MainSkinStrings, AgreementHasItsSectionsInOrder) {
  const auto w = BuildMainWindow();
  EXPECT_EQ(w->strings.size(), 1u);
  const std::wstring* agreement = w->strings.Find(kLicenseContentId);
  ASSERT_NE(agreement, nullptr);
  EXPECT_NE(agreement->find(kProductTitle), std::wstring::npos);
  size_t at = 0;
  for (const wchar_t* heading : {L"\n一、许可范围\n", L"\n二、用户义务\n", L"\n三、隐私与数据\n", L"\n四、免责声明\n",
                                 L"\n五、协议变更\n", L"\n六、法律适用\n"}) {
    const size_t found = agreement->find(heading, at);
    EXPECT_NE(found, std::wstring::npos) << Utf8FromWide(heading);
    if (found != std::wstring::npos) at = found;
  }
  // Shown as written: no markup, no indentation from the file.
  EXPECT_EQ(agreement->find(L'<'), std::wstring::npos);
  EXPECT_EQ(agreement->find(L"\n "), std::wstring::npos);
  EXPECT_NE(agreement->front(), L'\n');
}

// The agreement is far longer than its frame: the bar appears beside the
// text, inside the frame, and the end of the text can be reached.
TEST(MainSkinStrings, AgreementScrollsInsideItsFrame) {
  const auto w = BuildMainWindow();
  ASSERT_TRUE(w->built.ok());
  w->Show(3, kWindowHeightCollapsed);
  auto* content = dynamic_cast<kit::RichEdit*>(w->Find(L"licenseContent"));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->GetText(), *w->strings.Find(kLicenseContentId));
  EXPECT_EQ(w->Find(L"licenseTitle")->GetText(), L"澜启股票用户协议");

  const kit::Rect frame = w->Locate(L"item4/0/0")->GetPos();
  const kit::Rect bar = content->VerticalScrollBar().GetRect();
  EXPECT_EQ(bar, (kit::Rect{513, 93, 521, 308}));
  EXPECT_TRUE(bar.left > frame.left && bar.right < frame.right - 1 && bar.bottom < frame.bottom - 1);
  EXPECT_EQ(content->TextRect(), (kit::Rect{45, 93, 513, 308}));
  EXPECT_GT(content->GetContentHeight(), 4 * content->TextRect().Height());

  content->SetScrollPos(1 << 30);
  EXPECT_EQ(content->GetScrollPos(), content->GetContentHeight() - content->TextRect().Height());
  const kit::Rect thumb = content->VerticalScrollBar().ThumbRect();
  EXPECT_EQ(thumb.bottom, bar.bottom);
  EXPECT_GT(thumb.Height(), 0);
}

}  // namespace
}  // namespace app::test
