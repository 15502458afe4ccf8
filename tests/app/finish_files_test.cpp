/*
 * Checks the text and number builders behind the finishing step: the bytes of productid.xml, the
 * QuickLink values of custom.ini, the installed size in KiB, and the error texts and codes. The
 * tests call the functions with plain arguments and compare the results with literals, so they
 * touch no file or registry and can run in any order.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "app/finish_files.h"
#include "app/formatted_texts.h"

namespace {

TEST(FinishFilesTest, ProductIdFileBytes) {
  // The space before each line break and the missing line break after the last tag are part of the
  // expected bytes.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"GB2312\" ?> \r\n"
      "<product> \r\n"
      "<productid> \r\n"
      "<campaignId>2100</campaignId> \r\n"
      "</productid> \r\n"
      "</product> ";
  EXPECT_EQ(app::ProductIdFileBytes(2100), expected);
  EXPECT_NE(app::ProductIdFileBytes(2999).find("<campaignId>2999</campaignId> \r\n"), std::string::npos);
  EXPECT_NE(app::ProductIdFileBytes(-1).find("<campaignId>-1</campaignId>"), std::string::npos);
}

TEST(FinishFilesTest, CustomIni) {
  struct Case {
    bool desktop;
    bool startMenu;
    bool taskbarSupported;
    bool taskbarSelected;
    const wchar_t* values[3];
  };
  // The taskbar value is 1 only when pinning is both supported and selected: the second row
  // selects it without support and gets 0.
  const Case cases[] = {
      {true, true, true, true, {L"1", L"1", L"1"}},     // initial options on Windows 7
      {true, true, false, true, {L"1", L"1", L"0"}},    // Windows 10: no pinning offered
      {false, true, true, false, {L"0", L"1", L"0"}},
      {true, false, false, false, {L"1", L"0", L"0"}},
  };
  const wchar_t* keys[3] = {L"bCreateDesktop", L"bCreateStartMenu", L"bCreateTaskBar"};
  for (const auto& c : cases) {
    const auto values = app::CustomIniValues(c.desktop, c.startMenu, c.taskbarSupported, c.taskbarSelected);
    ASSERT_EQ(values.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_STREQ(values[i].section, L"QuickLink");
      EXPECT_STREQ(values[i].key, keys[i]);
      EXPECT_STREQ(values[i].value, c.values[i]) << i;
    }
  }
}

TEST(FinishFilesTest, EstimatedSize) {
  struct Case {
    float appSize;
    std::uint32_t kibibytes;
  };
  // The factor is 1024: 0.5 gives 512. 4194304 * 1024 is 2^32, one more than 32 bits hold, so from
  // there on the result stays at 4294967295 instead of wrapping to 0.
  const Case cases[] = {
      {0, 0}, {300, 307200}, {0.5f, 512}, {4194303, 4294966272u}, {4194304, 4294967295u}, {4294967295.0f, 4294967295u},
  };
  for (const auto& c : cases) EXPECT_EQ(app::EstimatedSizeKiB(c.appSize), c.kibibytes) << c.appSize;
}

TEST(FormattedTextsTest, ErrorCodes) {
  EXPECT_EQ(app::CreateInstallDirErrorText(5), L"无法创建目标目录，权限不足！（错误代码：5）");
  EXPECT_EQ(app::CreateUpdateDirErrorText(3), L"安装目录下操作失败,权限不足,请确认后重试！（错误代码：3）");
  struct Case {
    std::uint32_t lastError;
    const char* event;
    const char* log;
  };
  // A last error of 0 becomes 9003 in the event, while the log keeps the 0. 0x80070005 has its top
  // bit set, so both print it as a negative number.
  const Case cases[] = {
      {0, "9003", "UnZipSomeFileEX fail, errCode=0"},
      {2, "2", "UnZipSomeFileEX fail, errCode=2"},
      {112, "112", "UnZipSomeFileEX fail, errCode=112"},
      {0x80070005u, "-2147024891", "UnZipSomeFileEX fail, errCode=-2147024891"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::ExtractionFailureEvent(c.lastError), c.event);
    EXPECT_EQ(app::ExtractionFailureLog(c.lastError), c.log);
  }
}

}  // namespace
