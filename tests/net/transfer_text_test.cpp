// Texts of the transfer log lines, and the small rules beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "net/download_progress.h"
#include "net/parent_directory.h"
#include "net/transfer_messages.h"

namespace {

// Pins the exact wording, odd spellings and spaces included. The two switch texts show the order
// of the fallbacks: curl, then WinHTTP, then URLDownloadToFile. The "from" texts take the path
// before the address; both are wide strings, so swapped arguments would still compile and only the
// expected text would reveal it.
TEST(TransferMessagesTest, DownloadTexts) {
  const std::wstring url = L"https://h/LANQI/update.cfg";
  const std::wstring path = L"C:\\t\\qvapp\\update.cfg";
  EXPECT_EQ(net::CurlSucceededText(url), L"DownloadFileByCurl:https://h/LANQI/update.cfg, 下载成功");
  EXPECT_EQ(net::CancelledText(url), L"下载文件 https://h/LANQI/update.cfg 被取消");
  EXPECT_EQ(net::SwitchToWinHttpText(), L"使用DownloadFileByCurl失败， 切换到WinHTTP_DowndLoadFile下载");
  EXPECT_EQ(net::CurlFromText(path, url), L"DownloadFileByCurl C:\\t\\qvapp\\update.cfg from https://h/LANQI/update.cfg");
  EXPECT_EQ(net::WinHttpFromText(path, url), L"DownLoadFile C:\\t\\qvapp\\update.cfg from https://h/LANQI/update.cfg");
  EXPECT_EQ(net::WinHttpSucceededText(url), L"DownLoadFile:https://h/LANQI/update.cfg, 下载成功");
  EXPECT_EQ(net::SwitchToMonikerText(), L"使用WinHTTP_DowndLoadFile失败， 切换到URLDownloadToFile下载");
  EXPECT_EQ(net::DirectoryFailedText(path), L"文件路径创建失败：C:\\t\\qvapp\\update.cfg");
}

// The numbers are passed in the order in which they are printed, but the address comes last for
// curl and first for WinHTTP. The curl text also holds a line break and ends with a space after
// the address.
TEST(TransferMessagesTest, FailureTextsWithNumbers) {
  const std::wstring url = L"http://h/a";
  EXPECT_EQ(net::CurlFailedText(0, 404, 1, url), L"文件下载失败[curl_code=0, http_code_=404, bWork=1],\r\n url: http://h/a ");
  EXPECT_EQ(net::CurlFailedText(42, 0, 0, url), L"文件下载失败[curl_code=42, http_code_=0, bWork=0],\r\n url: http://h/a ");
  EXPECT_EQ(net::WinHttpFailedText(url, 12029, 0, 0, 1),
            L"下载文件 http://h/a 失败,getLastError()=12029,dwStatusCode=0,bResult=0,bWork=1");
  EXPECT_EQ(net::WinHttpFailedText(url, 0, 404, 1, 0),
            L"下载文件 http://h/a 失败,getLastError()=0,dwStatusCode=404,bResult=1,bWork=0");
  // Error codes print through "%d", as a 32-bit signed value.
  EXPECT_EQ(net::WinHttpFailedText(url, 0x80004005u, 0, 0, 0),
            L"下载文件 http://h/a 失败,getLastError()=-2147467259,dwStatusCode=0,bResult=0,bWork=0");
  // The HRESULT arrives as a signed 32-bit value and is printed as its bit pattern in hex, padded
  // to eight digits, so 1 becomes 0x00000001.
  EXPECT_EQ(net::MonikerFailedText(L"http://h/a?skq=123", static_cast<std::int32_t>(0x800C0008)),
            L"下载文件 http://h/a?skq=123 失败,HRESULT=0x800c0008");
  EXPECT_EQ(net::MonikerFailedText(L"u", 1), L"下载文件 u 失败,HRESULT=0x00000001");
}

// The rate and the window in the first text come from the RateFloor that is passed in, here the
// default one. The byte limit appears only in the kOverLimit text, so the call for
// kLongerThanAnnounced can pass 0. 1325400064 is 1264 MiB, the limit PackageLimits gives for an
// AppSize of 300.
TEST(TransferMessagesTest, TextsOfTheLimitsThatEndAnAttempt) {
  const std::wstring url = L"https://h/a.zip";
  EXPECT_EQ(net::TooSlowText(L"DownloadFileByCurl", net::RateFloor(), url),
            L"[DownloadFileByCurl] less than 1024 bytes/s over 60 s, the attempt ends: https://h/a.zip");
  EXPECT_EQ(net::BodyRefusedText(L"WinHTTP_DowndLoadFile", net::BodyVerdict::kLongerThanAnnounced, 0, url),
            L"[WinHTTP_DowndLoadFile] the body is longer than the server announced, the attempt ends: https://h/a.zip");
  EXPECT_EQ(net::BodyRefusedText(L"DownloadFileByMoniker", net::BodyVerdict::kOverLimit, 1325400064, url),
            L"[DownloadFileByMoniker] the file would pass 1325400064 bytes, the attempt ends: https://h/a.zip");
}

// These texts are narrow strings, unlike the download texts. senddata[] stays empty because the
// functions are given only the size of the data, not its content.
TEST(TransferMessagesTest, PostTexts) {
  EXPECT_EQ(net::PostFailedText(1, "https://r", 321, 0, 200),
            "CPublicFunction::PostData failed, retrycount[1], url[https://r], senddata[], senddatasize[321], len[0], "
            "code[200], ");
  EXPECT_EQ(net::PostGaveUpText(3, "https://r", 5, 12029),
            "CPublicFunction::PostData if (!suc) retrycount[3], url[https://r], senddata[], senddatasize[5], "
            "lasterr[12029]");
  // The last error is printed unsigned here, so all bits set reads 4294967295, whereas
  // WinHttpFailedText would print -1.
  EXPECT_EQ(net::PostGaveUpText(3, "u", 5, 0xFFFFFFFFu),
            "CPublicFunction::PostData if (!suc) retrycount[3], url[u], senddata[], senddatasize[5], "
            "lasterr[4294967295]");
}

// The result keeps its closing separator. The last backslash decides if it is not the first
// character; otherwise the last slash is tried under the same condition. In "\\/file.zip" the
// backslash sits at index 0 and does not count, the slash at index 1 does, and the result is both
// characters.
TEST(ParentDirectoryTest, DirectoryPartOfTargetPath) {
  struct Case {
    const wchar_t* path;
    const wchar_t* directory;
  };
  const Case cases[] = {
      {L"C:\\a\\b\\file.zip", L"C:\\a\\b\\"},
      {L"C:\\a/b\\file.zip", L"C:\\a/b\\"},
      {L"C:/a/b/file.zip", L"C:/a/b/"},
      {L"C:\\a\\b/file.zip", L"C:\\a\\"},  // a backslash wins over a later slash
      {L"file.zip", L""},
      {L"\\file.zip", L""},                // a separator only at the start does not count
      {L"/file.zip", L""},
      {L"\\/file.zip", L"\\/"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(net::ParentDirectoryOf(c.path), c.directory);
}

TEST(DownloadProgressTest, FractionOnlyWithAKnownTotal) {
  // A value no fraction can have, so the check after the two refused calls shows that a false
  // result leaves the output untouched.
  float fraction = -1;
  EXPECT_FALSE(net::ProgressFraction(0, 0, fraction));
  EXPECT_FALSE(net::ProgressFraction(100, 0, fraction));
  EXPECT_EQ(fraction, -1);
  ASSERT_TRUE(net::ProgressFraction(0, 10, fraction));
  EXPECT_EQ(fraction, 0.0f);
  ASSERT_TRUE(net::ProgressFraction(5, 10, fraction));
  EXPECT_EQ(fraction, 0.5f);
  // The largest total must not overflow on its way to a float: both operands round to the same
  // value, so the quotient is exactly 1.
  const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
  ASSERT_TRUE(net::ProgressFraction(huge, huge, fraction));
  EXPECT_TRUE(std::isfinite(fraction));
  EXPECT_EQ(fraction, 1.0f);
}

// A plain cast would keep the low 32 bits and turn both 2^32 and 2^40 into 0, which reads as an
// unknown total.
TEST(DownloadProgressTest, TotalsPast32BitsStayAtTheLargestValue) {
  EXPECT_EQ(net::ClampToU32(0), 0u);
  EXPECT_EQ(net::ClampToU32(4294967295ull), 4294967295u);
  EXPECT_EQ(net::ClampToU32(4294967296ull), 4294967295u);
  EXPECT_EQ(net::ClampToU32(1ull << 40), 4294967295u);
}

// Nonzero means the work goes on and 0 means it was cancelled. A null flag reads as 0 through
// FlagValue and still is not a cancellation, so Cancelled cannot be replaced by a test of
// FlagValue against 0.
TEST(DownloadProgressTest, FlagAndProgressValues) {
  EXPECT_EQ(net::FlagValue(nullptr), 0);
  EXPECT_FALSE(net::Cancelled(nullptr));  // no flag: nothing can cancel
  int flag = 1;
  EXPECT_FALSE(net::Cancelled(&flag));
  flag = 0;
  EXPECT_TRUE(net::Cancelled(&flag));
  float progress = 0;
  net::StoreProgress(&progress, 0.25f);
  EXPECT_EQ(progress, 0.25f);
}

}  // namespace
