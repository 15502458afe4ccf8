// The preparation thread's work against the local download server: the retry
// question until update.cfg arrives, a declined retry, a stop while the
// question is open, and update.cfg held in memory.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "app/installer_texts.h"
#include "app/prepare_work.h"
#include "tests/app/job_fixture.h"
#include "tests/app/window_fields.h"
#include "sys/shared_value.h"
#include "trust/cng_verifier.h"
#include "trust/openssl_crypto.h"

namespace app_test {
namespace {

using testing::Each;
using testing::IsEmpty;
using testing_support::ReadWholeFile;

const std::string kUpdateCfg = "[Update]\r\nAppSize=300\r\n[Version]\r\nVersion=6\r\nzip_packge=full.zip\r\n";
const Question kRetry{app::kTextVersionFetchRetry, 1};

class PrepareWorkTest : public JobTest {
 protected:
  app::PrepareJob Job() {
    app::PrepareJob job;
    job.baseUrl = BaseUrl();
    job.channel = "GA";
    job.tempDir = temp_.path() + L"\\";
    job.serverBase = &serverBase_;
    job.received = &received_;
    job.carousel = &carousel_;
    job.events = &events_;
    job.shared = &fields_.view;
    job.host = host_.Host();
    job.done = [this] {
      ++dones_;
      receivedAtDone_ = received_.bytes;
      carouselAtDone_ = carousel_.Count();
    };
    return job;
  }

  std::wstring serverBase_;
  app::ReceivedUpdateCfg received_;
  app::CarouselList carousel_;
  app::ReportEventList events_;
  WindowFields fields_;
  int dones_ = 0;
  std::string receivedAtDone_;
  std::size_t carouselAtDone_ = 0;
};

TEST_F(PrepareWorkTest, AsksUntilTheServerHasTheFile) {
  // The third answer comes once the server has the file.
  host_.answer = [this](int number) {
    if (number == 3) Serve(L"LANQI/update.cfg", kUpdateCfg);
    return 0;
  };

  EXPECT_EQ(app::RunPrepareJob(Job()), app::PrepareOutcome::kFetched);

  EXPECT_EQ(host_.questions, std::vector<Question>(3, kRetry));
  const auto events = events_.TakeAll();
  EXPECT_EQ(events.size(), 3u);
  EXPECT_THAT(events, Each(std::string("0")));  // HTTP 404 through curl
  EXPECT_EQ(host_.closes, 0);
  EXPECT_EQ(dones_, 1);
  // The window hears of it only after the bytes and the carousel are in place.
  EXPECT_EQ(receivedAtDone_, kUpdateCfg);
  EXPECT_EQ(received_.cfg.appSize, 300u);
  EXPECT_EQ(received_.cfg.version, 6);
  EXPECT_EQ(received_.cfg.zipPackage, L"full.zip");
  EXPECT_EQ(carouselAtDone_, 6u);
  EXPECT_EQ(fields_.carouselEnabled, 1);
  EXPECT_EQ(serverBase_, BaseUrl() + L"LANQI");
  // The client's copy, byte for byte.
  std::string copy;
  ASSERT_TRUE(ReadWholeFile(temp_.Child(L"qvapp\\update.cfg"), copy));
  EXPECT_EQ(copy, kUpdateCfg);
}

// The bytes come from the transfer, never from the copy: a file standing
// where the copy's folder would be changes nothing but the copy.
TEST_F(PrepareWorkTest, TheCopyIsForTheClientOnly) {
  Serve(L"LANQI/update.cfg", kUpdateCfg);
  ASSERT_TRUE(testing_support::WriteWholeFile(temp_.Child(L"qvapp"), "in the way"));

  EXPECT_EQ(app::RunPrepareJob(Job()), app::PrepareOutcome::kFetched);

  EXPECT_THAT(host_.questions, IsEmpty());
  EXPECT_EQ(received_.bytes, kUpdateCfg);
  EXPECT_EQ(received_.cfg.zipPackage, L"full.zip");
}

// update.cfg is a few hundred bytes: a body past 1 MiB is refused by every
// transport (curl's write error reported) and asked about like a failure.
TEST_F(PrepareWorkTest, AnOversizedUpdateCfgIsRefused) {
  struct Case {
    std::size_t size;
    bool fetched;
  };
  for (const Case c : {Case{app::kUpdateCfgMaxBytes, true}, Case{app::kUpdateCfgMaxBytes + 1, false}}) {
    SCOPED_TRACE(c.size);
    host_ = RecordingHost();
    host_.answer = [](int) { return 1; };
    received_ = app::ReceivedUpdateCfg();
    std::string big = kUpdateCfg;
    big.resize(c.size, ';');
    Serve(L"LANQI/update.cfg", big);

    EXPECT_EQ(app::RunPrepareJob(Job()),
              c.fetched ? app::PrepareOutcome::kFetched : app::PrepareOutcome::kDeclined);

    EXPECT_EQ(received_.bytes.size(), c.fetched ? c.size : 0u);
    if (!c.fetched) {
      EXPECT_EQ(host_.questions, std::vector<Question>{kRetry});
      EXPECT_EQ(events_.TakeAll(), std::vector<std::string>{"23"});  // CURLE_WRITE_ERROR
    }
  }
}

TEST_F(PrepareWorkTest, OtherChannelsFetchFromTheBetaFolder) {
  Serve(L"LANQIbeta/update.cfg", kUpdateCfg);
  app::PrepareJob job = Job();
  job.channel = "beta";
  EXPECT_EQ(app::RunPrepareJob(job), app::PrepareOutcome::kFetched);
  EXPECT_EQ(serverBase_, BaseUrl() + L"LANQIbeta");
  EXPECT_THAT(host_.questions, IsEmpty());
}

TEST_F(PrepareWorkTest, DeclinedRetryClosesTheWindow) {
  host_.answer = [](int) { return 1; };

  EXPECT_EQ(app::RunPrepareJob(Job()), app::PrepareOutcome::kDeclined);

  EXPECT_EQ(host_.questions, std::vector<Question>{kRetry});
  EXPECT_EQ(host_.closes, 1);
  EXPECT_EQ(dones_, 0);
  EXPECT_TRUE(received_.bytes.empty());
  EXPECT_EQ(carousel_.Count(), 0u);
  EXPECT_EQ(events_.TakeAll().size(), 1u);
}

TEST_F(PrepareWorkTest, ShutdownClosingTheQuestionEndsTheLoopQuietly) {
  // What OnDestroy does: clear the flag, close the open box (answer 1).
  host_.answer = [this](int) {
    sys::StoreShared(fields_.keepWorking, 0);
    return 1;
  };

  EXPECT_EQ(app::RunPrepareJob(Job()), app::PrepareOutcome::kStopped);

  EXPECT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.closes, 0);
  EXPECT_EQ(dones_, 0);
}

TEST_F(PrepareWorkTest, FetchStoppedByTheCloseQueuesNoFailure) {
  // The server never answers; the person abandons meanwhile. The stopped
  // transfer is no failure of the fetch: the report carries 9100 alone.
  Serve(L"LANQI/update.cfg", kUpdateCfg);
  server_.HoldFiles(true);
  app::PrepareOutcome outcome = app::PrepareOutcome::kFetched;
  std::thread worker([&] { outcome = app::RunPrepareJob(Job()); });
  ::Sleep(500);
  sys::StoreShared(fields_.keepWorking, 0);
  worker.join();
  server_.HoldFiles(false);

  EXPECT_EQ(outcome, app::PrepareOutcome::kStopped);
  EXPECT_THAT(events_.TakeAll(), IsEmpty());
  EXPECT_THAT(host_.questions, IsEmpty());
  EXPECT_EQ(dones_, 0);
}

// A build with keys: update.cfg is taken only with the publisher's signature
// and a Serial no lower than the one this machine took before; anything else
// is the server's configuration error, and nothing of the file is kept.
TEST_F(PrepareWorkTest, ASignedBuildTakesOnlyThePublishersFile) {
  trust::PemKeyPair pair;
  ASSERT_TRUE(trust::GenerateKeyPair(pair));
  std::string der;
  std::string error;
  trust::UpdateKey key = {};
  // Serial in the first [Update]: the profile functions search no other.
  const std::string cfg = "[Update]\r\nSerial=5\r\n" + kUpdateCfg.substr(std::string("[Update]\r\n").size());
  ASSERT_TRUE(trust::SignMessage(pair.privatePem, cfg, der, key, error)) << error;
  const std::string signature = trust::FormatSignatureLine(key.id, der);
  std::string tampered = cfg;
  tampered[tampered.find("300")] = '9';
  const trust::CngVerifier verifier;
  const Question serverConfig{app::kTextServerConfig, 0};

  struct Case {
    const char* what;
    std::string cfg;
    const std::string* signature;  // null: none on the server
    std::uint64_t accepted;
    app::PrepareOutcome outcome;
    std::vector<std::string> events;
    std::uint64_t stored;  // what the machine keeps afterwards
  };
  const std::string oversized(trust::kSignatureFileMaxBytes + 1, 'a');
  const Case cases[] = {
      {"signed", cfg, &signature, 0, app::PrepareOutcome::kFetched, {}, 5},
      {"the same Serial again", cfg, &signature, 5, app::PrepareOutcome::kFetched, {}, 5},
      {"one byte changed", tampered, &signature, 0, app::PrepareOutcome::kRefused, {"9023"}, 0},
      {"no signature on the server", cfg, nullptr, 0, app::PrepareOutcome::kRefused, {"9020"}, 0},
      {"a signature file past its limit", cfg, &oversized, 0, app::PrepareOutcome::kRefused, {"9021"}, 0},
      {"a lower Serial", cfg, &signature, 6, app::PrepareOutcome::kRefused, {"9025"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = RecordingHost();
    received_ = app::ReceivedUpdateCfg();
    dones_ = 0;
    ::DeleteFileW(temp_.Child(L"qvapp\\update.cfg").c_str());
    Serve(L"LANQI/update.cfg", c.cfg);
    if (c.signature) {
      Serve(L"LANQI/update.cfg.sig", *c.signature);
    } else {
      Unserve(L"LANQI/update.cfg.sig");
    }
    std::uint64_t stored = c.accepted;
    app::PrepareJob job = Job();
    const trust::UpdateKey held[] = {key};
    job.keys = trust::UpdateKeySet{held, 1};
    job.verifier = &verifier;
    job.acceptedSerial = [&stored] { return stored; };
    job.acceptSerial = [&stored](std::uint64_t serial) {
      stored = serial;
      return true;
    };

    EXPECT_EQ(app::RunPrepareJob(job), c.outcome);

    EXPECT_EQ(events_.TakeAll(), c.events);
    EXPECT_EQ(stored, c.stored);
    const bool fetched = c.outcome == app::PrepareOutcome::kFetched;
    EXPECT_EQ(host_.questions, fetched ? std::vector<Question>{} : std::vector<Question>{serverConfig});
    EXPECT_EQ(host_.closes, fetched ? 0 : 1);
    EXPECT_EQ(dones_, fetched ? 1 : 0);
    EXPECT_EQ(received_.bytes, fetched ? cfg : std::string());
    std::string copy;
    EXPECT_EQ(ReadWholeFile(temp_.Child(L"qvapp\\update.cfg"), copy), fetched) << "the client's copy";
  }
}

}  // namespace
}  // namespace app_test
