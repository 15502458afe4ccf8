#include "app/package_job.h"

#include <windows.h>

#include <algorithm>

#include "app/formatted_texts.h"
#include "app/install_locations.h"
#include "app/install_state.h"
#include "app/installer_texts.h"
#include "app/package_digest.h"
#include "app/package_stream.h"
#include "app/profile_file.h"
#include "app/staged_swap.h"
#include "app/swap_files_win.h"
#include "app/update_cfg.h"
#include "net/download_file.h"
#include "net/resume_range.h"
#include "net/sha256_file.h"
#include "zip/unzip_package.h"
#include "sys/fs_helpers.h"
#include "sys/open_entry.h"
#include "sys/user_files.h"
#include "sys/public_function.h"
#include "sys/shared_value.h"

namespace app {
namespace {

constexpr char kLogClientMissing[] =
    "[CMainFrame::Thread_Download_Whole_Packge] bin\\lanqi.exe missing after extraction";
constexpr wchar_t kLogSwapFailed[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] moving the new files into place failed at ";
constexpr wchar_t kLogPreviousRestored[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] the previous files were restored";
constexpr wchar_t kLogNotRestored[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] not restored, kept in the backup folder: ";
constexpr char kLogBackupKept[] =
    "[CMainFrame::Thread_Download_Whole_Packge] an earlier run's backup could not be put back, nothing is installed";
constexpr wchar_t kLogTypeNameRefused[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] type.cfg zipname is no plain file name, ignored: ";
constexpr wchar_t kLogUpdateNameRefused[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] update.cfg zip_packge is no plain file name, ignored: ";
constexpr wchar_t kLogTypeNameWithoutDigest[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] type.cfg zipname has no SHA-256 in update.cfg [Packages], ignored: ";
constexpr wchar_t kLogDigestMalformed[] = L" is no SHA-256 (64 hexadecimal digits), the installation stops: ";
constexpr wchar_t kLogDigestMissing[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] the signed update.cfg names no SHA-256 for the package, the installation stops: ";
constexpr char kLogDigestMismatch[] =
    "[CMainFrame::Thread_Download_Whole_Packge] the package does not match update.cfg zip_sha256";
constexpr char kLogDigestUnreadable[] =
    "[CMainFrame::Thread_Download_Whole_Packge] the package could not be read for its SHA-256, errCode=";
constexpr char kLogDownloadAgain[] =
    "[CMainFrame::Thread_Download_Whole_Packge] the package is downloaded once more from the start";
constexpr char kLogUnpackedWhole[] =
    "[CMainFrame::Thread_Download_Whole_Packge] the package is unpacked whole after its download: ";

// What a check of the downloaded package found.
enum class PackageCheck {
  kGood,
  kBadDigest,      // its SHA-256 is not the one update.cfg names
  kBadArchive,     // it did not unpack whole into the stage (error set)
};

// Where one run reads and writes, computed once at its start.
struct RunPaths {
  std::wstring typeCfg;        // type.cfg beside the installer
  std::wstring updateCfgCopy;  // update.cfg in the update folder, for the client
  std::wstring digestCopy;     // md5.txt in the update folder
  std::wstring archive;        // the package as downloaded into the install directory
  SwapPlaces places;           // the install directory, its stage and backup
  std::wstring stageTarget;    // the stage with a final "\": where the package is unpacked
  std::wstring stageDigest;    // md5.txt as unpacked into the stage
  std::wstring stageClient;    // bin\lanqi.exe as unpacked into the stage
};

RunPaths PathsOfRun(const PackageJob& job) {
  RunPaths paths;
  paths.typeCfg = TypeCfgPath(job.moduleDir);
  paths.updateCfgCopy = UpdateDirFile(job.updateDir, kUpdateCfgName);
  paths.digestCopy = UpdateDirFile(job.updateDir, kDigestName);
  paths.archive = PackageArchivePath(job.installDir);
  paths.places = SwapPlacesFor(job.installDir);
  paths.stageTarget = InstallDirWithSlash(paths.places.stageDir);
  paths.stageDigest = PackageDigestPath(paths.places.stageDir);
  paths.stageClient = ClientExePath(paths.places.stageDir);
  return paths;
}

// The package and its digest (package_job.h); what was passed over or stops
// the run is logged.
PackageChoice ChooseRunPackage(const PackageJob& job, const std::wstring& typeCfg) {
  std::wstring typeZipName;
  if (PathExistsOnDisk(typeCfg)) typeZipName = ReadTypeCfgZipName(ReadProfileFile(typeCfg));
  const PackageChoice choice = ChoosePackage(typeZipName, job.updateCfg.cfg, job.digestRequired);
  if (choice.typeRefused) CPublicFunction::WriteLog(kLogTypeNameRefused + typeZipName);
  if (choice.typeWithoutDigest) CPublicFunction::WriteLog(kLogTypeNameWithoutDigest + typeZipName);
  if (choice.updateRefused) CPublicFunction::WriteLog(kLogUpdateNameRefused + job.updateCfg.cfg.zipPackage);
  if (choice.stop == PackageStop::kDigestMalformed) {
    CPublicFunction::WriteLog(L"[CMainFrame::Thread_Download_Whole_Packge] update.cfg " + choice.digestKey +
                              kLogDigestMalformed + choice.digestText);
  }
  if (choice.stop == PackageStop::kDigestMissing) {
    CPublicFunction::WriteLog(kLogDigestMissing + choice.name);
    job.events->Add(kEventPackageDigestMissing, true);
  }
  return choice;
}

// The stage of this run's earlier attempt, or of a package that did not check
// out; never one a journal still reads.
void RemoveStage(const RunPaths& paths) {
  WindowsSwapFiles files(paths.places.installDir);
  if (!files.Exists(paths.places.journal)) files.RemoveTree(paths.places.stageDir);
}

// The archive checked against the digest (when there is one) and unpacked
// into the stage. The archive is held open, refusing writers, from the
// digest to the end of the unpacking: what was checked is what is unpacked.
PackageCheck CheckAndStage(const RunPaths& paths, const PackageDigest* digest, DWORD& error) {
  sys::UniqueHandle sealed;
  if (digest) {
    sealed = sys::OpenNoFollow(paths.archive, GENERIC_READ, FILE_SHARE_READ);
    net::Sha256 actual = {};
    if (!sealed || !net::Sha256OfFile(sealed.get(), actual)) {
      error = ::GetLastError();
      CPublicFunction::WriteLog(kLogDigestUnreadable + std::to_string(static_cast<std::int32_t>(error)));
      return PackageCheck::kBadArchive;
    }
    if (actual != *digest) {
      CPublicFunction::WriteLog(kLogDigestMismatch);
      return PackageCheck::kBadDigest;
    }
  }
  RemoveStage(paths);
  const bool unpacked = UnZipSomeFileEX(paths.archive, paths.stageTarget, InstallDirWithSlash(paths.places.installDir)) != 0;
  error = ::GetLastError();
  if (!unpacked) return PackageCheck::kBadArchive;
  // An archive that unpacks without the client is no installation at all.
  if (!PathExistsOnDisk(paths.stageClient)) {
    CPublicFunction::WriteLog(kLogClientMissing);
    error = kClientMissingError;
    return PackageCheck::kBadArchive;
  }
  return PackageCheck::kGood;
}

// What the unpacking during the download left: the digest it took on the
// way, and the client in the stage.
PackageCheck CheckStreamed(const RunPaths& paths, const PackageDigest* digest, const StreamResult& streamed,
                           DWORD& error) {
  if (digest && streamed.digest != *digest) {
    CPublicFunction::WriteLog(kLogDigestMismatch);
    return PackageCheck::kBadDigest;
  }
  if (!PathExistsOnDisk(paths.stageClient)) {
    CPublicFunction::WriteLog(kLogClientMissing);
    error = kClientMissingError;
    return PackageCheck::kBadArchive;
  }
  return PackageCheck::kGood;
}

// Moves the checked stage into place; the error of the move, 0 when all went
// in. A failed move puts the previous files back; what cannot go back stays
// in the backup with the journal, for the next run to restore first.
DWORD InstallStage(const RunPaths& paths) {
  StagedTree staged = ListStagedTree(paths.places.stageDir);
  // The digest goes to the update folder, not among the client's files.
  const std::wstring digestName = kDigestName;
  staged.files.erase(std::remove(staged.files.begin(), staged.files.end(), digestName), staged.files.end());
  WindowsSwapFiles files(paths.places.installDir);
  const SwapOutcome swap = SwapIntoPlace(files, paths.places, staged);
  if (swap.swapped) {
    // Only a whole new client gets its digest: a rolled-back upgrade keeps the previous one.
    sys::CopyToUserFile(paths.stageDigest, paths.digestCopy);
    files.RemoveTree(paths.places.stageDir);
    return 0;
  }
  CPublicFunction::WriteLog(std::wstring(kLogSwapFailed) + swap.failedAt + L", errCode=" +
                            std::to_wstring(files.firstError));
  if (swap.notRestored.empty()) CPublicFunction::WriteLog(kLogPreviousRestored);
  for (const std::wstring& path : swap.notRestored) CPublicFunction::WriteLog(kLogNotRestored + path);
  return files.firstError;
}

// The failure message and report code of a package that is no installation;
// the window is closed.
void FailExtraction(const PackageJob& job, const std::string& event) {
  job.events->Add(event, true);
  job.host.ask(kTextExtractionFailed, 0);
  job.host.close();
}

// Downloads the package (continuing what an earlier attempt left), checks it
// and unpacks it into a stage; only a whole, checked package replaces the
// live files, so a failure leaves the previous client as it was. A package
// that fails its digest, or one continued from earlier bytes that does not
// unpack, is downloaded once more from the start before it counts as a
// failure. True when the client is in place.
bool DownloadAndInstall(const PackageJob& job, const RunPaths& paths, const PackageChoice& package,
                        net::ResumeState& resume) {
  const std::wstring url = PackageUrl(job.serverBase, package.name);
  const bool checkDigest = package.digest == DigestSetting::kPresent;
  // The time spent downloading, every attempt's, without the checks between them.
  DWORD downloadMs = 0;
  const net::TransferLimits limits = net::PackageLimits(job.updateCfg.cfg.appSize);
  // As much as may be unpacked before the digest is known: what a client of
  // this AppSize could take, as for the download.
  zip::StreamLimits unpackLimits;
  unpackLimits.maxUnpackedBytes = limits.maxBytes;
  for (bool fromStart = false;; fromStart = true) {
    sys::StoreShared(job.shared->installState, kStateDownloading);
    std::string code;
    std::wstring message;
    const DWORD downloadStart = fromStart ? ::GetTickCount() : sys::LoadShared(job.shared->packageStart);
    // The package is unpacked into the stage while it arrives.
    RemoveStage(paths);
    PackageStream stream({paths.archive, paths.stageTarget, InstallDirWithSlash(paths.places.installDir)}, checkDigest,
                         unpackLimits);
    const int downloaded = DownloadFile(code, message, url, paths.archive, &job.shared->keepWorking,
                                        &job.shared->progress, &resume, limits, &stream.arrivals(),
                                        net::SliceRules(), job.roots);
    downloadMs += ::GetTickCount() - downloadStart;
    job.report->nDownloadMs = static_cast<std::int32_t>(downloadMs);
    if (downloaded == 0) {
      // The partial archive stays: the next attempt continues it.
      stream.Finish(false);
      job.events->Add(code, true);
      return false;
    }

    sys::StoreShared(job.shared->installState, kStateExtracting);
    const DWORD start = ::GetTickCount();
    DWORD error = 0;
    const PackageDigest* digest = checkDigest ? &package.sha256 : nullptr;
    const StreamResult streamed = stream.Finish(true);
    PackageCheck check;
    if (streamed.unpacked && (streamed.hashed || !digest)) {
      check = CheckStreamed(paths, digest, streamed, error);
    } else {
      CPublicFunction::WriteLog(kLogUnpackedWhole + streamed.reason);
      check = CheckAndStage(paths, digest, error);
    }
    if (check == PackageCheck::kGood) error = InstallStage(paths);
    job.report->nUnzipMs = static_cast<std::int32_t>(::GetTickCount() - start);
    if (check != PackageCheck::kGood) RemoveStage(paths);

    const bool again = !fromStart && (check == PackageCheck::kBadDigest ||
                                      (check == PackageCheck::kBadArchive && resume.appended));
    ::DeleteFileW(paths.archive.c_str());
    resume.Forget();
    if (check == PackageCheck::kGood && error == 0) return true;
    if (again) {
      CPublicFunction::WriteLog(kLogDownloadAgain);
      continue;
    }
    if (check == PackageCheck::kBadDigest) {
      FailExtraction(job, kEventDigestMismatch);
    } else {
      CPublicFunction::WriteLog(ExtractionFailureLog(error));
      FailExtraction(job, ExtractionFailureEvent(error));
    }
    return false;
  }
}

}  // namespace

int RunPackageJob(const PackageJob& job) {
  CPublicFunction::WriteLog(kLogPackageThreadStart);
  sys::StoreShared(job.shared->installState, kStatePreparing);
  const RunPaths paths = PathsOfRun(job);
  // For the client, byte for byte as received. A failed copy is no reason to
  // stop: the client fetches it again.
  sys::WriteUserFile(paths.updateCfgCopy, job.updateCfg.bytes);

  // A run that died in the middle of a swap is put back before anything
  // here touches the install directory.
  if (!SettleInterruptedSwap(paths.places.installDir)) {
    CPublicFunction::WriteLog(kLogBackupKept);
    FailExtraction(job, ExtractionFailureEvent(ERROR_SHARING_VIOLATION));
    return kPackageJobDone;
  }

  const PackageChoice package = ChooseRunPackage(job, paths.typeCfg);
  if (package.stop != PackageStop::kNone) {
    job.host.ask(kTextServerConfig, 0);
    job.host.close();
    return kPackageJobNoPackage;
  }

  sys::StoreShared(job.shared->installState, kStateDownloading);
  sys::StoreShared(job.shared->packageStart, ::GetTickCount());
  net::ResumeState fresh;  // a caller that keeps nothing between runs
  net::ResumeState& resume = job.resume ? *job.resume : fresh;
  if (DownloadAndInstall(job, paths, package, resume)) {
    sys::StoreShared(job.shared->packageOk, 1);
  }
  CPublicFunction::WriteLog(kLogPackageThreadEnd);
  return kPackageJobDone;
}

}  // namespace app
