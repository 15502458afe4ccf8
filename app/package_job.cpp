#include "app/package_job.h"

#include <windows.h>

#include "app/formatted_texts.h"
#include "app/install_locations.h"
#include "app/install_state.h"
#include "app/installer_texts.h"
#include "app/profile_file.h"
#include "app/staged_swap.h"
#include "app/swap_files_win.h"
#include "app/update_cfg.h"
#include "net/download_file.h"
#include "net/unzip_package.h"
#include "sys/fs_helpers.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"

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
constexpr wchar_t kLogTypeNameRefused[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] type.cfg zipname is no plain file name, ignored: ";
constexpr wchar_t kLogUpdateNameRefused[] =
    L"[CMainFrame::Thread_Download_Whole_Packge] update.cfg zip_packge is no plain file name, ignored: ";

std::wstring FindPackageName(const PackageJob& job) {
  std::wstring typeZipName;
  const std::wstring typeCfg = TypeCfgPath(job.moduleDir);
  if (PathExistsOnDisk(typeCfg)) typeZipName = ReadTypeCfgZipName(ReadProfileFile(typeCfg));
  const PackageChoice choice = ChoosePackageName(typeZipName, job.updateCfg.cfg.zipPackage);
  if (choice.typeRefused) CPublicFunction::WriteLog(kLogTypeNameRefused + typeZipName);
  if (choice.updateRefused) CPublicFunction::WriteLog(kLogUpdateNameRefused + job.updateCfg.cfg.zipPackage);
  return choice.name;
}

// Moves the staged package into place; on a failed move the previous files
// are put back and the error of that move returned (0 when all went in).
// keepBackup: the backup holds old files that could not go back.
std::uint32_t SwapStage(const SwapPlaces& places, bool& keepBackup) {
  WindowsSwapFiles files(places.installDir);
  const SwapOutcome swap = SwapIntoPlace(files, places, ListStagedFiles(places.stageDir));
  keepBackup = !swap.notRestored.empty();
  if (swap.swapped) return 0;
  CPublicFunction::WriteLog(std::wstring(kLogSwapFailed) + swap.failedAt + L", errCode=" +
                            std::to_wstring(files.firstError));
  if (swap.notRestored.empty()) {
    CPublicFunction::WriteLog(kLogPreviousRestored);
  } else {
    // What could not go back stays in the backup, which is kept for it.
    for (const std::wstring& path : swap.notRestored) CPublicFunction::WriteLog(kLogNotRestored + path);
  }
  return files.firstError;
}

// The stage and backup of this run, or of one that died: gone, unless the
// backup still holds old files a roll-back could not put back.
void RemoveStage(const SwapPlaces& places, bool keepBackup) {
  DeleteDirectoryTree(places.stageDir);  // false when there is none: nothing to do
  if (!keepBackup) DeleteDirectoryTree(places.backupDir);
}

// Extraction and its checks; true when the client is in place. The package
// is unpacked into a stage and checked there; only a whole, checked package
// replaces the live files, so a failure leaves the previous client as it
// was. On failure the code is queued, logged and shown, and the window is
// closed.
bool ExtractPackage(const PackageJob& job, const std::wstring& archive) {
  *job.installState = kStateExtracting;
  const DWORD start = ::GetTickCount();
  const SwapPlaces places = SwapPlacesFor(job.installDir);
  RemoveStage(places, false);
  bool ok = UnZipSomeFileEX(archive, InstallDirWithSlash(places.stageDir)) != 0;
  DWORD error = ::GetLastError();
  // An archive that unpacks without the client is no installation at all.
  if (ok && !PathExistsOnDisk(ClientExePath(places.stageDir))) {
    CPublicFunction::WriteLog(kLogClientMissing);
    ok = false;
    error = kClientMissingError;
  }
  bool keepBackup = false;
  if (ok) {
    // The digest goes to the update folder, not among the client's files.
    sys::CopyToUserFile(PackageDigestPath(places.stageDir), UpdateDirFile(job.updateDir, kDigestName));
    ::DeleteFileW(PackageDigestPath(places.stageDir).c_str());
    const std::uint32_t swapError = SwapStage(places, keepBackup);
    if (swapError != 0) {
      ok = false;
      error = swapError;
    }
  }
  RemoveStage(places, keepBackup);
  job.report->nUnzipMs = static_cast<std::int32_t>(::GetTickCount() - start);
  if (ok) return true;
  CPublicFunction::WriteLog(ExtractionFailureLog(error));
  job.events->Add(ExtractionFailureEvent(error), true);
  job.host.ask(kTextExtractionFailed, 0);
  job.host.close();
  return false;
}

}  // namespace

int RunPackageJob(const PackageJob& job) {
  CPublicFunction::WriteLog(kLogPackageThreadStart);
  *job.installState = kStatePreparing;
  // For the client, byte for byte as received. A failed copy is no reason to
  // stop: the client fetches it again.
  sys::WriteUserFile(UpdateDirFile(job.updateDir, kUpdateCfgName), job.updateCfg.bytes);

  const std::wstring packageName = FindPackageName(job);
  if (packageName.empty()) {
    job.host.ask(kTextServerConfig, 0);
    job.host.close();
    return kPackageJobNoPackage;
  }

  *job.installState = kStateDownloading;
  *job.packageStart = ::GetTickCount();
  const std::wstring archive = PackageArchivePath(job.installDir);
  std::string code;
  std::wstring message;
  const int downloaded =
      DownloadFile(code, message, PackageUrl(job.serverBase, packageName), archive, job.keepWorking, job.progress);
  job.report->nDownloadMs = static_cast<std::int32_t>(::GetTickCount() - *job.packageStart);

  if (downloaded != 0) {
    if (ExtractPackage(job, archive)) *job.packageOk = 1;
    ::DeleteFileW(archive.c_str());
  } else {
    // The partial archive stays; the next attempt overwrites it.
    job.events->Add(code, true);
  }
  CPublicFunction::WriteLog(kLogPackageThreadEnd);
  return kPackageJobDone;
}

}  // namespace app
