// The package thread's work against the local download server: a whole
// package, the ways it fails, and a stop during the download.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <thread>

#include "app/install_state.h"
#include "app/installer_texts.h"
#include "app/package_job.h"
#include "app/profile_file.h"
#include "net/sha256_file.h"
#include "tests/app/job_fixture.h"
#include "tests/app/window_fields.h"
#include "tests/support/fixture_client.h"
#include "tests/support/log_tail.h"
#include "sys/handles.h"
#include "sys/shared_value.h"
#include "sys/user_dirs.h"

namespace app_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::FixturePath;
using testing_support::Gbk;
using testing_support::LogTail;
using testing_support::PathExists;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

// Initialising this constant registers the environment before main runs the tests. Googletest
// takes ownership of the object, so nothing here deletes it.
const auto* const kLog = ::testing::AddGlobalTestEnvironment(new testing_support::PrivateLogEnvironment(L"pkgjob"));

// No measured time is negative. A value of 0 or more therefore proves that the job wrote the
// field, and kUnset proves that it didn't get that far.
constexpr std::int32_t kUnset = -1;


// Runs the package job on the test's own thread and keeps the window fields, the report and the
// events it writes where the test can read them afterwards. A test calls DownloadedUpdateCfg
// before Job, because Job copies received_ as it stands, and takes the server's mark just before
// the run so that earlier requests don't count.
class PackageJobTest : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    for (const wchar_t* folder : {L"update", L"install", L"module"}) {
      ::CreateDirectoryW(temp_.Child(folder).c_str(), nullptr);
    }
    report_.nDownloadMs = kUnset;
    report_.nUnzipMs = kUnset;
    // The job starts from this state, so a different one afterwards is the job's doing.
    fields_.installState = kStateReady;
  }

  // update.cfg as the preparation thread received it.
  void DownloadedUpdateCfg(const std::string& text) {
    // The raw bytes and the parsed settings are set from one text and so can't disagree. The job
    // picks the package by the settings and writes the bytes to the update folder.
    received_.bytes = text;
    received_.cfg = app::ReadUpdateCfg(app::ProfileFromBytes(text));
  }

  // shared, report and events point at members of the fixture, so the results remain readable
  // after a temporary job object is gone. updateDir carries a trailing backslash, the two other
  // folders don't.
  app::PackageJob Job(const std::wstring& serverBase) {
    app::PackageJob job;
    job.updateCfg = received_;
    job.updateDir = temp_.Child(L"update\\");
    job.installDir = temp_.Child(L"install");
    job.serverBase = serverBase;
    job.moduleDir = temp_.Child(L"module");
    job.shared = &fields_.view;
    job.report = &report_;
    job.events = &events_;
    job.host = host_.Host();
    return job;
  }
  // BaseUrl ends in a slash, so the package URLs fall under LANQI/zip_packge/, where the tests put
  // their files with Serve.
  std::wstring ServerBase() const { return BaseUrl() + L"LANQI"; }
  // The installed bin\lanqi.exe is the package's, byte for byte.
  bool ClientIsTheSample() const {
    // Both reads have to succeed before the comparison; two files that can't be read would
    // otherwise pass as equal empty strings.
    std::string client, expected;
    return ReadWholeFile(Install(L"bin\\lanqi.exe"), client) &&
           ReadWholeFile(FixturePath(L"lanqi_client_title.exe"), expected) && client == expected;
  }
  std::wstring Install(const std::wstring& relative) const { return temp_.Child(L"install\\" + relative); }

  // "服务器配置异常！", the window closed, and nothing asked of the server since mark.
  void ExpectConfigErrorWithoutDownload(std::size_t mark) {
    // mark must be taken before the job runs. kStatePreparing shows that the job left its starting
    // state but stopped short of kStateDownloading, and the untouched nDownloadMs confirms it.
    EXPECT_THAT(host_.questions, ElementsAre(Question{app::kTextServerConfig, 0}));
    EXPECT_EQ(host_.closes, 1);
    EXPECT_EQ(fields_.packageOk, 0);
    EXPECT_EQ(fields_.installState, kStatePreparing);
    EXPECT_EQ(report_.nDownloadMs, kUnset);
    EXPECT_THAT(server_.EventsSince(mark), IsEmpty());
    EXPECT_THAT(events_.TakeAll(), IsEmpty());
  }

  // These members live for the whole test, so a test that loops over cases has to reset whatever
  // an earlier row left and a later check reads.
  app::ReceivedUpdateCfg received_;
  WindowFields fields_;
  InstallReport report_;
  app::ReportEventList events_;
};

TEST_F(PackageJobTest, WholePackageLeavesTheClientAndHandsOnTheDigest) {
  LogTail log;
  // The blanks around the equals sign and after the value are part of the test: the job must still
  // ask for full.zip.
  DownloadedUpdateCfg("[Version]\r\nzip_packge = full.zip \r\nVersion=6\r\n");
  Serve(L"LANQI/zip_packge/full.zip", Package(L"full.zip"));

  EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

  EXPECT_EQ(fields_.packageOk, 1);
  // Success doesn't move the state on from extracting; packageOk is what tells a finished package
  // from a failed one.
  EXPECT_EQ(fields_.installState, kStateExtracting);
  EXPECT_TRUE(ClientIsTheSample());
  EXPECT_TRUE(PathExists(Install(L"script.bat")));
  // The archive and its md5.txt don't stay in the install directory. The digest ends up in the
  // update folder instead, with the bytes it had in the package.
  EXPECT_FALSE(PathExists(Install(L"QVBETA_PACKGE.zip")));
  EXPECT_FALSE(PathExists(Install(L"md5.txt")));
  std::string digest, cfg;
  ASSERT_TRUE(ReadWholeFile(temp_.Child(L"update\\md5.txt"), digest));
  EXPECT_EQ(digest, Package(L"md5.txt"));
  // The client's copy: the received bytes, byte for byte.
  ASSERT_TRUE(ReadWholeFile(temp_.Child(L"update\\update.cfg"), cfg));
  EXPECT_EQ(cfg, received_.bytes);

  EXPECT_GE(report_.nDownloadMs, 0);
  EXPECT_GE(report_.nUnzipMs, 0);
  EXPECT_NE(fields_.packageStart, 0u);
  EXPECT_THAT(events_.TakeAll(), IsEmpty());
  EXPECT_THAT(host_.questions, IsEmpty());
  EXPECT_EQ(host_.closes, 0);
  const auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  // The start and end lines must frame the run, so nothing may be logged before the one or after
  // the other.
  EXPECT_EQ(lines.front(), Gbk(app::kLogPackageThreadStart));
  EXPECT_EQ(lines.back(), Gbk(app::kLogPackageThreadEnd));
}

TEST_F(PackageJobTest, TypeCfgNamesThePackageFirst) {
  DownloadedUpdateCfg("[Version]\r\nzip_packge=other.zip\r\n");
  ASSERT_TRUE(WriteWholeFile(temp_.Child(L"module\\type.cfg"), "[type]\r\nzipname=  typed.zip  \r\n"));
  // Only typed.zip is served. A job that went by update.cfg would ask for other.zip and get a 404.
  Serve(L"LANQI/zip_packge/typed.zip", Package(L"full.zip"));
  const std::size_t mark = server_.Mark();

  EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

  EXPECT_EQ(fields_.packageOk, 1);
  EXPECT_THAT(server_.EventsWith(mark, "/zip_packge/other.zip"), IsEmpty());
  EXPECT_FALSE(server_.EventsWith(mark, "/zip_packge/typed.zip").empty());
}

// Copies of update.cfg on disk, changed after the fetch (or planted before
// it), decide nothing: the package named by the received bytes is fetched,
// and the update folder's copy becomes those bytes again.
TEST_F(PackageJobTest, CopiesOnDiskAreNeverReadBack) {
  DownloadedUpdateCfg("[Version]\r\nzip_packge=full.zip\r\n");
  const std::string planted = "[Version]\r\nzip_packge=planted.zip\r\n";
  ASSERT_TRUE(WriteWholeFile(temp_.Child(L"update\\update.cfg"), planted));
  ::CreateDirectoryW(temp_.Child(L"qvapp").c_str(), nullptr);
  ASSERT_TRUE(WriteWholeFile(temp_.Child(L"qvapp\\update.cfg"), planted));
  Serve(L"LANQI/zip_packge/full.zip", Package(L"full.zip"));
  // The planted name leads to a real archive without the client. Following it would show twice, as
  // a request for planted.zip and as packageOk 0.
  Serve(L"LANQI/zip_packge/planted.zip", Package(L"no_client.zip"));
  const std::size_t mark = server_.Mark();

  EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

  EXPECT_EQ(fields_.packageOk, 1);
  EXPECT_THAT(server_.EventsWith(mark, "/zip_packge/planted.zip"), IsEmpty());
  EXPECT_FALSE(server_.EventsWith(mark, "/zip_packge/full.zip").empty());
  std::string cfg;
  ASSERT_TRUE(ReadWholeFile(temp_.Child(L"update\\update.cfg"), cfg));
  EXPECT_EQ(cfg, received_.bytes);
}

// Any one file name goes into the URL percent-encoded as UTF-8; the server
// finds the file under the name update.cfg wrote, never another one.
TEST_F(PackageJobTest, NamesAreFetchedPercentEncoded) {
  struct Case {
    const wchar_t* name;
    const char* fetched;
  };
  // The percent sign is itself encoded: %2e%2e goes out as %252e%252e, which the server decodes
  // once to the literal name %2e%2e and not to two dots. The tilde stays as it is.
  const Case cases[] = {
      {L"full (1)+~.zip", "/zip_packge/full%20%281%29%2B~.zip"},
      {L"100%.zip", "/zip_packge/100%25.zip"},
      {L"%2e%2e", "/zip_packge/%252e%252e"},
      {L"a#b;c&d=e,f.zip", "/zip_packge/a%23b%3Bc%26d%3De%2Cf.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    // The row before left 1 here, which would hide a failure in this one.
    fields_.packageOk = 0;
    // The name goes into update.cfg as GBK bytes while the request must carry UTF-8, so the job
    // has to convert it rather than copy bytes.
    DownloadedUpdateCfg("[Version]\r\nzip_packge=" + Gbk(c.name) + "\r\n");
    Serve(std::wstring(L"LANQI/zip_packge/") + c.name, Package(L"full.zip"));
    const std::size_t mark = server_.Mark();

    EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

    EXPECT_EQ(fields_.packageOk, 1);
    const auto requests = server_.EventsWith(mark, " GET ");
    ASSERT_FALSE(requests.empty());
    for (const std::string& request : requests) {
      // The blank after the name marks the end of the request's path, so a longer name that merely
      // starts the same doesn't match.
      EXPECT_NE(request.find(std::string("/LANQI") + c.fetched + " "), std::string::npos) << request;
    }
  }
}

// A type.cfg that names anything but a plain file name is ignored, with a
// log line, as if it named nothing; update.cfg's zip_packge under the same
// rule leaves no package at all.
TEST_F(PackageJobTest, NamesThatLeadElsewhereOnTheServerAreRefused) {
  struct Case {
    const char* what;
    const char* typeCfg;
    const char* zipPackage;
    const wchar_t* fetched;  // nullptr: nothing is fetched, "服务器配置异常！"
    const char* logged;
  };
  // In the first four rows type.cfg's name is dropped and full.zip is fetched in its place. In the
  // last there is no type.cfg, and zip_packge fails the same rule, so no name is left.
  const Case cases[] = {
      {"backslashes up", "..\\..\\update.cfg", "full.zip", L"/zip_packge/full.zip",
       "type.cfg zipname is no plain file name, ignored: ..\\..\\update.cfg"},
      {"slashes up", "../../LANQIbeta/zip_packge/x.zip", "full.zip", L"/zip_packge/full.zip",
       "type.cfg zipname is no plain file name, ignored: ../../LANQIbeta/zip_packge/x.zip"},
      {"dot dot", "..", "full.zip", L"/zip_packge/full.zip", "type.cfg zipname is no plain file name, ignored: .."},
      {"a control character", "full\x7F.zip", "full.zip", L"/zip_packge/full.zip",
       "type.cfg zipname is no plain file name, ignored: full\x7F.zip"},
      {"zip_packge up", nullptr, "../../drip/1000/100/10", nullptr,
       "update.cfg zip_packge is no plain file name, ignored: ../../drip/1000/100/10"},
  };
  Serve(L"LANQI/zip_packge/full.zip", Package(L"full.zip"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning a fresh host clears the recorded questions and closes. The object keeps its
    // address, which the callbacks made by Host rely on.
    host_ = RecordingHost();
    fields_.packageOk = 0;
    LogTail log;
    DownloadedUpdateCfg(std::string("[Version]\r\nzip_packge=") + c.zipPackage + "\r\n");
    ::DeleteFileW(temp_.Child(L"module\\type.cfg").c_str());
    // The file of the row before has just been deleted, so a row with a null typeCfg really runs
    // without one.
    if (c.typeCfg) {
      ASSERT_TRUE(WriteWholeFile(temp_.Child(L"module\\type.cfg"), std::string("[type]\r\nzipname=") + c.typeCfg));
    }
    const std::size_t mark = server_.Mark();

    const int result = app::RunPackageJob(Job(ServerBase()));

    const auto requests = server_.EventsWith(mark, " GET ");
    if (c.fetched) {
      EXPECT_EQ(result, app::kPackageJobDone);
      EXPECT_EQ(fields_.packageOk, 1);
      ASSERT_FALSE(requests.empty());
      for (const std::string& request : requests) {
        // Every request of the row must be for the expected name, so a first try at the refused
        // name would fail here even if full.zip followed.
        EXPECT_NE(request.find(Gbk(c.fetched)), std::string::npos) << request;
      }
    } else {
      EXPECT_EQ(result, app::kPackageJobNoPackage);
      EXPECT_THAT(host_.questions, ElementsAre(Question{app::kTextServerConfig, 0}));
      EXPECT_THAT(requests, IsEmpty());
    }
    EXPECT_THAT(log.Lines(), Contains(std::string("[CMainFrame::Thread_Download_Whole_Packge] ") + c.logged));
  }
}

TEST_F(PackageJobTest, NoPackageNameClosesWithoutADownload) {
  DownloadedUpdateCfg("[Version]\r\nVersion=6\r\n");
  // An empty zipname falls back to update.cfg, which has none either.
  ASSERT_TRUE(WriteWholeFile(temp_.Child(L"module\\type.cfg"), "[type]\r\nzipname=\r\n"));
  const std::size_t mark = server_.Mark();

  // This code is kept for runs that stop before a download. A failed download or extraction still
  // returns kPackageJobDone, which is why those tests look at packageOk.
  EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobNoPackage);

  ExpectConfigErrorWithoutDownload(mark);
}

// A package that downloads but does not install: the window is told, the
// report gets a code, the archive goes, and the job does not claim success.
// The SHA-256 of bytes as update.cfg names it, by the hash the installer uses.
std::string Sha256Text(const std::string& bytes, const testing_support::WinTempDir& temp) {
  const std::wstring path = temp.Child(L"hashed.bin");
  EXPECT_TRUE(WriteWholeFile(path, bytes));
  // The handle closes when the function returns, so the next call can write hashed.bin again.
  const sys::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                             nullptr));
  net::Sha256 digest = {};
  EXPECT_TRUE(net::Sha256OfFile(file.get(), digest));
  std::string text;
  char hex[3];
  // Two digits per byte with a leading zero, so 5 becomes 05 and the 32 bytes give 64 digits. hex
  // has room for the two digits and the terminating zero.
  for (const std::uint8_t byte : digest) {
    std::snprintf(hex, sizeof(hex), "%02x", byte);
    text += hex;
  }
  return text;
}

TEST_F(PackageJobTest, Sha256OfAKnownText) {
  // Well-known SHA-256 values for abc and for empty input. They pin down the helper itself,
  // because the digest tests below build their update.cfg with it.
  EXPECT_EQ(Sha256Text("abc", temp_), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Text("", temp_), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(PackageJobTest, TheDigestDecidesWhetherThePackageIsUnpacked) {
  const std::string package = Package(L"full.zip");
  const std::string good = Sha256Text(package, temp_);
  std::string upper = good;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, and char may be signed.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::string value;
    bool installed;
    int downloads;
    const char* logLine;  // "" when none is wanted
  };
  // With another digest the package is requested twice: the first mismatch leads to one more
  // download, and only the second ends in failure. The accepted rows expect a single request.
  const Case cases[] = {
      {"the package's digest", good, true, 1, ""},
      {"in capitals", upper, true, 1, ""},
      {"white space around it", " \t" + good + " ", true, 1, ""},
      {"empty: not checked", "", true, 1, ""},
      {"another digest", Sha256Text("other bytes", temp_), false, 2,
       "[CMainFrame::Thread_Download_Whole_Packge] the package does not match update.cfg zip_sha256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = RecordingHost();
    fields_.packageOk = 0;
    // Empties the list, so the events read after the run belong to this row alone.
    events_.TakeAll();
    ::DeleteFileW(Install(L"bin\\lanqi.exe").c_str());  // left by the case before
    LogTail log;
    DownloadedUpdateCfg("[Update]\r\nzip_sha256=" + c.value + "\r\n[Version]\r\nzip_packge=full.zip\r\n");
    Serve(L"LANQI/zip_packge/full.zip", package);
    const std::size_t mark = server_.Mark();

    EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

    EXPECT_EQ(fields_.packageOk, c.installed ? 1 : 0);
    EXPECT_EQ(PathExists(Install(L"bin\\lanqi.exe")), c.installed);
    EXPECT_FALSE(PathExists(Install(L"QVBETA_PACKGE.zip")));
    EXPECT_EQ(server_.EventsWith(mark, "zip_packge/full.zip").size(), static_cast<std::size_t>(c.downloads));
    const auto events = events_.TakeAll();
    if (c.installed) {
      EXPECT_THAT(events, IsEmpty());
      EXPECT_THAT(host_.questions, IsEmpty());
    } else {
      EXPECT_THAT(events, ElementsAre("9004"));
      // A mismatch shows the user the same text as a failed extraction; the event and the log line
      // are what tell them apart.
      EXPECT_THAT(host_.questions, ElementsAre(Question{app::kTextExtractionFailed, 0}));
      EXPECT_EQ(host_.closes, 1);
    }
    bool logged = false;
    for (const std::string& line : log.Lines()) {
      // rfind with position 0 tests for a prefix. An empty logLine would be a prefix of any line,
      // so it is ruled out first.
      logged = logged || (*c.logLine && line.rfind(c.logLine, 0) == 0);
      EXPECT_EQ(line.find("zip_sha256 is no SHA-256"), std::string::npos) << line;
    }
    if (*c.logLine) {
      EXPECT_TRUE(logged) << c.logLine;
    }
  }
}

// A zip_sha256 that is there but is no SHA-256 fails closed: the server's
// configuration error, as without a package name, and nothing is downloaded.
TEST_F(PackageJobTest, AMalformedDigestStopsBeforeTheDownload) {
  Serve(L"LANQI/zip_packge/full.zip", Package(L"full.zip"));
  // Four digits, a full digest behind a sha256: prefix, and a digest one digit short at 63. The
  // second shows that a correct digest isn't picked out of a longer value.
  for (const char* value : {"12ab", "sha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
                            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a"}) {
    SCOPED_TRACE(value);
    host_ = RecordingHost();
    // The check below expects kStatePreparing, which the row before already left. Without this
    // reset it would pass even if the job did nothing.
    fields_.installState = kStateReady;
    LogTail log;
    // The value is written with a blank on both sides, while the expected log line ends with it
    // bare: trimming comes before the check and isn't what makes it malformed.
    DownloadedUpdateCfg(std::string("[Update]\r\nzip_sha256= ") + value + " \r\n[Version]\r\nzip_packge=full.zip\r\n");
    const std::size_t mark = server_.Mark();

    EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobNoPackage);

    ExpectConfigErrorWithoutDownload(mark);
    EXPECT_FALSE(PathExists(Install(L"bin\\lanqi.exe")));
    EXPECT_THAT(log.Lines(), Contains(std::string("[CMainFrame::Thread_Download_Whole_Packge] update.cfg zip_sha256 "
                                                  "is no SHA-256 (64 hexadecimal digits), the installation stops: ") +
                                      value));
  }
}

// A build with keys: the package is always checked, type.cfg's name counts
// only with its digest in the signed update.cfg ([Packages]), and a package
// without one is the server's configuration error, downloaded never.
TEST_F(PackageJobTest, ASignedUpdateCfgNamesEveryPackagesDigest) {
  const std::string package = Package(L"full.zip");
  const std::string digest = Sha256Text(package, temp_);
  Serve(L"LANQI/zip_packge/full.zip", package);
  Serve(L"LANQI/zip_packge/typed.zip", package);
  struct Case {
    const char* what;
    std::string cfg;
    const char* typeName;  // null: no type.cfg
    const char* fetched;   // null: nothing is downloaded
    const char* logLine;
  };
  const std::string withDigest = "[Update]\r\nzip_sha256=" + digest + "\r\n[Version]\r\nzip_packge=full.zip\r\n";
  // The first two rows take the digest from two places: zip_sha256 for the name in zip_packge, the
  // entry under [Packages] for the name in type.cfg. In the third, typed.zip has no entry, so the
  // job falls back to full.zip instead of stopping. Only the last row has no name left with a
  // digest.
  const Case cases[] = {
      {"zip_packge with zip_sha256", withDigest, nullptr, "/zip_packge/full.zip", ""},
      {"type.cfg's name with its [Packages] digest", withDigest + "[Packages]\r\ntyped.zip=" + digest + "\r\n",
       "typed.zip", "/zip_packge/typed.zip", ""},
      {"type.cfg's name without one is passed over", withDigest, "typed.zip", "/zip_packge/full.zip",
       "[CMainFrame::Thread_Download_Whole_Packge] type.cfg zipname has no SHA-256 in update.cfg [Packages], "
       "ignored: typed.zip"},
      {"zip_packge without zip_sha256", "[Version]\r\nzip_packge=full.zip\r\n", nullptr, nullptr,
       "[CMainFrame::Thread_Download_Whole_Packge] the signed update.cfg names no SHA-256 for the package, the "
       "installation stops: full.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = RecordingHost();
    fields_.packageOk = 0;
    fields_.installState = kStateReady;
    ::DeleteFileW(Install(L"bin\\lanqi.exe").c_str());
    ::DeleteFileW(temp_.Child(L"module\\type.cfg").c_str());
    if (c.typeName) {
      ASSERT_TRUE(WriteWholeFile(temp_.Child(L"module\\type.cfg"), std::string("[type]\r\nzipname=") + c.typeName));
    }
    LogTail log;
    DownloadedUpdateCfg(c.cfg);
    const std::size_t mark = server_.Mark();
    app::PackageJob job = Job(ServerBase());
    // The one setting that differs from the other tests. Without it, an update.cfg that lacks
    // zip_sha256 installs unchecked, as the earlier tests do.
    job.digestRequired = true;

    const int result = app::RunPackageJob(job);

    if (c.fetched) {
      EXPECT_EQ(result, app::kPackageJobDone);
      EXPECT_EQ(fields_.packageOk, 1);
      EXPECT_FALSE(server_.EventsWith(mark, c.fetched).empty());
      // Exactly one request: a name that was passed over must not be tried on the server first.
      EXPECT_EQ(server_.EventsWith(mark, " GET ").size(), 1u);
      EXPECT_THAT(events_.TakeAll(), IsEmpty());
    } else {
      EXPECT_EQ(result, app::kPackageJobNoPackage);
      EXPECT_THAT(host_.questions, ElementsAre(Question{app::kTextServerConfig, 0}));
      EXPECT_EQ(host_.closes, 1);
      EXPECT_THAT(server_.EventsSince(mark), IsEmpty());
      // A missing required digest queues an event, unlike a malformed one, for which the test
      // above expects none.
      EXPECT_THAT(events_.TakeAll(), ElementsAre("9028"));
    }
    if (*c.logLine) {
      EXPECT_THAT(log.Lines(), Contains(std::string(c.logLine)));
    }
  }
  ::DeleteFileW(temp_.Child(L"module\\type.cfg").c_str());
}

TEST_F(PackageJobTest, ExtractionFailuresTakeTheFailurePath) {
  struct Case {
    const char* what;
    const wchar_t* package;
    std::optional<std::string> event;  // nothing: whatever error code the reader leaves
    const char* logLine;
  };
  // The first archive can be read but lacks the client, and gives a fixed code. For the one cut in
  // half the log text stops after errCode=, so any code matches.
  const Case cases[] = {
      {"client missing from the package", L"no_client.zip", "2", "UnZipSomeFileEX fail, errCode=2"},
      {"archive cut in half", L"truncated.zip", std::nullopt, "UnZipSomeFileEX fail, errCode="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = RecordingHost();
    fields_.packageOk = 0;
    LogTail log;
    DownloadedUpdateCfg("[Version]\r\nzip_packge=pkg.zip\r\n");
    Serve(L"LANQI/zip_packge/pkg.zip", Package(c.package));

    EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

    EXPECT_EQ(fields_.packageOk, 0);
    // The state shows that the download succeeded and the job failed in the step after it.
    EXPECT_EQ(fields_.installState, kStateExtracting);
    EXPECT_THAT(host_.questions, ElementsAre(Question{app::kTextExtractionFailed, 0}));
    EXPECT_EQ(host_.closes, 1);
    EXPECT_FALSE(PathExists(Install(L"QVBETA_PACKGE.zip")));
    // The digest must not reach the update folder for a package that wasn't installed.
    EXPECT_FALSE(PathExists(temp_.Child(L"update\\md5.txt")));
    EXPECT_GE(report_.nUnzipMs, 0);
    const auto events = events_.TakeAll();
    // ASSERT, because the next lines read events[0], which an empty list doesn't have.
    ASSERT_EQ(events.size(), 1u);
    if (c.event) {
      EXPECT_EQ(events[0], *c.event);
    }
    bool logged = false;
    for (const std::string& line : log.Lines()) logged = logged || line.rfind(c.logLine, 0) == 0;
    EXPECT_TRUE(logged) << c.logLine;
  }
}

// Over a previous installation: only a whole package replaces its files; a
// failure at any point leaves them byte for byte, and neither the stage nor
// the backup stays behind.
TEST_F(PackageJobTest, AnUpgradeReplacesThePreviousClientWholeOrNotAtAll) {
  std::string newClient;
  ASSERT_TRUE(ReadWholeFile(FixturePath(L"lanqi_client_title.exe"), newClient));
  struct Case {
    const char* what;
    const wchar_t* package;
    bool holdOldFile;  // script.bat open without delete sharing, as a scanner holds it
    bool leftover;       // a stage and backup left by a run that died
    bool installed;
    const char* logLine;
  };
  // The four rows cover a plain upgrade, one over the remains of a dead run, a package that fails
  // while unpacking, and one that unpacks but can't replace a file. The last two must end with the
  // old files in place.
  const Case cases[] = {
      {"a whole package", L"full.zip", false, false, true, nullptr},
      {"a stage left by a dead run is cleared first", L"full.zip", false, true, true, nullptr},
      {"an archive cut in half", L"truncated.zip", false, false, false, "UnZipSomeFileEX fail, errCode="},
      {"an old file held open", L"full.zip", true, false, false, "UnZipSomeFileEX fail, errCode=32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = RecordingHost();
    fields_.packageOk = 0;
    (void)events_.TakeAll();
    ASSERT_NE(EnsureDirectoryExists(Install(L"bin\\")), 0);
    // Written anew for each row, since a successful row replaces these files. user.dat isn't in
    // the package and has to survive success and failure alike.
    ASSERT_TRUE(WriteWholeFile(Install(L"bin\\lanqi.exe"), "old client"));
    ASSERT_TRUE(WriteWholeFile(Install(L"script.bat"), "old script"));
    ASSERT_TRUE(WriteWholeFile(Install(L"user.dat"), "not in the package"));
    if (c.leftover) {
      ASSERT_NE(EnsureDirectoryExists(Install(L"~lanqi_setup_stage\\bin\\")), 0);
      ASSERT_TRUE(WriteWholeFile(Install(L"~lanqi_setup_stage\\bin\\lanqi.exe"), "half"));
      ASSERT_NE(EnsureDirectoryExists(Install(L"~lanqi_setup_backup\\")), 0);
      ASSERT_TRUE(WriteWholeFile(Install(L"~lanqi_setup_backup\\script.bat"), "older"));
    }
    // Declared outside the if so that the handle stays open during the job. Windows then refuses
    // to rename or delete script.bat, because the share mode lacks FILE_SHARE_DELETE.
    sys::UniqueHandle held;
    if (c.holdOldFile) {
      held.reset(::CreateFileW(Install(L"script.bat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr));
      ASSERT_TRUE(held);
    }
    LogTail log;
    DownloadedUpdateCfg("[Version]\r\nzip_packge=pkg.zip\r\n");
    Serve(L"LANQI/zip_packge/pkg.zip", Package(c.package));

    EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);
    // Released before the next row, whose write to script.bat would fail while this handle is
    // open.
    held.reset();

    EXPECT_EQ(fields_.packageOk, c.installed ? 1 : 0);
    std::string client, script, user;
    ASSERT_TRUE(ReadWholeFile(Install(L"bin\\lanqi.exe"), client));
    ASSERT_TRUE(ReadWholeFile(Install(L"script.bat"), script));
    ASSERT_TRUE(ReadWholeFile(Install(L"user.dat"), user));
    // Client and script are compared with their old contents together, so a half-done upgrade with
    // one new and one old file fails the row.
    EXPECT_TRUE(c.installed ? client == newClient : client == "old client");
    EXPECT_EQ(script == "old script", !c.installed);
    EXPECT_EQ(user, "not in the package");
    EXPECT_FALSE(PathExists(Install(L"~lanqi_setup_stage")));
    EXPECT_FALSE(PathExists(Install(L"~lanqi_setup_backup")));
    EXPECT_FALSE(PathExists(Install(L"md5.txt")));
    if (c.installed) {
      EXPECT_THAT(host_.questions, IsEmpty());
      // What follows checks the failure path only; a successful row has no event or log line to
      // look for.
      continue;
    }
    EXPECT_THAT(host_.questions, ElementsAre(Question{app::kTextExtractionFailed, 0}));
    EXPECT_EQ(events_.TakeAll().size(), 1u);
    const auto lines = log.Lines();
    bool logged = false;
    for (const std::string& line : lines) logged = logged || line.rfind(c.logLine, 0) == 0;
    EXPECT_TRUE(logged) << c.logLine;
    if (c.holdOldFile) {
      // Expected only for the held file: there, replacing had begun and had to be undone. An
      // archive that fails while unpacking leaves nothing to restore.
      EXPECT_THAT(lines, Contains(Gbk(L"[CMainFrame::Thread_Download_Whole_Packge] the previous files were restored")));
    }
  }
}

// A large package over a capped link: its entries reach the stage while it
// downloads, the ones behind its large first entry before that one is whole,
// and the stage is what gets installed.
TEST_F(PackageJobTest, ThePackageIsUnpackedWhileItArrives) {
  LogTail log;
  DownloadedUpdateCfg("[Version]\r\nzip_packge=large.zip\r\n");
  const std::string package = Package(L"large.zip");
  Serve(L"LANQI/zip_packge/large.zip", package);
  // The cap stretches the download, so the watcher has time to see the stage before it ends.
  server_.SetLink(1024 * 1024, 0);
  const std::size_t mark = server_.Mark();
  std::atomic<bool> clientBeforeTheEnd{false};
  std::atomic<bool> done{false};
  // The job blocks this thread, so a second one polls every 5 ms for the moment when the state is
  // still downloading and the client already lies in the stage. The state is read with LoadShared
  // because the job writes it at the same time.
  std::thread watcher([&] {
    while (!done) {
      if (sys::LoadShared(fields_.installState) == kStateDownloading &&
          PathExists(Install(L"~lanqi_setup_stage\\bin\\lanqi.exe"))) {
        clientBeforeTheEnd = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const int result = app::RunPackageJob(Job(ServerBase()));
  // Must come before join, since the watcher loops until it sees this flag.
  done = true;
  watcher.join();
  // Lifts the cap again once the job is through.
  server_.SetLink(0, 0);

  EXPECT_EQ(result, app::kPackageJobDone);
  EXPECT_EQ(fields_.packageOk, 1);
  EXPECT_TRUE(clientBeforeTheEnd) << "the client came out of the package only after the download";
  EXPECT_TRUE(ClientIsTheSample());
  EXPECT_FALSE(PathExists(Install(L"~lanqi_setup_stage")));
  // A set, because one connection may carry several bodies and should count once. At least two are
  // needed: over a single one, the entries behind the large first entry couldn't arrive before it
  // was whole.
  std::set<std::size_t> connections;
  for (const auto& body : server_.BodiesSince(mark)) {
    if (body.path.find("large.zip") != std::string::npos) connections.insert(body.connection);
  }
  EXPECT_GE(connections.size(), 2u);
  // The whole-archive extraction would install the same files, so the checks above wouldn't all
  // notice it. Its log line must be absent.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("unpacked whole after its download"), std::string::npos) << line;
  }
}

// What the stream cannot decide alone is left to the whole-archive
// extraction after the download, with one log line; the package installs.
TEST_F(PackageJobTest, APackageTheStreamCannotDecideIsUnpackedWhole) {
  LogTail log;
  // With a data descriptor the sizes follow the entry's data instead of standing in its local
  // header, so a reader working front to back isn't told where the data ends. The archive's
  // central directory has the sizes, but it comes last.
  DownloadedUpdateCfg("[Version]\r\nzip_packge=descriptor.zip\r\n");
  Serve(L"LANQI/zip_packge/descriptor.zip", Package(L"descriptor.zip"));

  EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

  EXPECT_EQ(fields_.packageOk, 1);
  EXPECT_TRUE(PathExists(Install(L"bin\\lanqi.exe")));
  EXPECT_THAT(events_.TakeAll(), IsEmpty());
  EXPECT_THAT(log.Lines(), Contains(std::string("[CMainFrame::Thread_Download_Whole_Packge] the package is unpacked "
                                                "whole after its download: a data descriptor, and no sizes in the "
                                                "local header: bin/lanqi.exe")));
}

TEST_F(PackageJobTest, FailedDownloadQueuesTheCurlCodeAndAsksNothing) {
  // missing.zip isn't served, so the server answers with an error status.
  DownloadedUpdateCfg("[Version]\r\nzip_packge=missing.zip\r\n");

  EXPECT_EQ(app::RunPackageJob(Job(ServerBase())), app::kPackageJobDone);

  EXPECT_EQ(fields_.packageOk, 0);
  EXPECT_EQ(fields_.installState, kStateDownloading);
  EXPECT_GE(report_.nDownloadMs, 0);
  // Extraction wasn't tried: its time is still unset and the state stayed at downloading. The
  // download time is written even though the download failed.
  EXPECT_EQ(report_.nUnzipMs, kUnset);
  EXPECT_THAT(events_.TakeAll(), ElementsAre("0"));  // curl's code for an HTTP error status
  EXPECT_THAT(host_.questions, IsEmpty());
  EXPECT_EQ(host_.closes, 0);
}

TEST_F(PackageJobTest, ClearingTheFlagStopsTheDownload) {
  DownloadedUpdateCfg("[Version]\r\nzip_packge=pkg.zip\r\n");
  // 20 MB at 16 KB every 50 ms: about a minute unless stopped. The server
  // ignores the query, so the package path rides along behind "?".
  const std::wstring serverBase = server_.HttpsUrl(L"/drip/20000000/16384/50?path=");
  // Waits until the job reports downloading and then half a second more, so that the stop hits a
  // transfer under way and not its start. At full length, 20000000 / 16384 is about 1221 pieces,
  // and at 50 ms each that makes some 61 seconds.
  std::thread stopper([this] {
    while (sys::LoadShared(fields_.installState) != kStateDownloading) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sys::StoreShared(fields_.keepWorking, 0);
  });
  const DWORD start = ::GetTickCount();
  EXPECT_EQ(app::RunPackageJob(Job(serverBase)), app::kPackageJobDone);
  stopper.join();
  // The time is printed for the reader, not checked, so a slow machine can't fail the test. The
  // unsigned subtraction stays right even if the tick count wraps in between.
  std::printf("stopped after %lu ms\n", static_cast<unsigned long>(::GetTickCount() - start));

  EXPECT_EQ(fields_.packageOk, 0);
  // A stopped download queues one event, as a failed one does, and puts no question to the user.
  EXPECT_EQ(events_.TakeAll().size(), 1u);
  EXPECT_THAT(host_.questions, IsEmpty());
}

}  // namespace
}  // namespace app_test
