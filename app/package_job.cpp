#include "app/package_job.h"

#include <windows.h>

#include "app/formatted_texts.h"
#include "app/install_locations.h"
#include "app/install_state.h"
#include "app/installer_texts.h"
#include "app/profile_file.h"
#include "app/update_cfg.h"
#include "net/download_file.h"
#include "net/unzip_package.h"
#include "sys/pinned_path.h"
#include "sys/public_function.h"

namespace app {
namespace {

constexpr char kLogClientMissing[] =
    "[CMainFrame::Thread_Download_Whole_Packge] bin\\lanqi.exe missing after extraction";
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

// Extraction and its checks; true when the client is in place. On failure
// the code is queued, logged and shown, and the window is closed.
bool ExtractPackage(const PackageJob& job, const std::wstring& archive) {
  *job.installState = kStateExtracting;
  const DWORD start = ::GetTickCount();
  bool ok = UnZipSomeFileEX(archive, InstallDirWithSlash(job.installDir)) != 0;
  DWORD error = ::GetLastError();
  job.report->nUnzipMs = static_cast<std::int32_t>(::GetTickCount() - start);
  // An archive that unpacks without the client is no installation at all.
  if (ok && !PathExistsOnDisk(ClientExePath(job.installDir))) {
    CPublicFunction::WriteLog(kLogClientMissing);
    ok = false;
    error = kClientMissingError;
  }
  if (ok) {
    sys::CopyToUserFile(PackageDigestPath(job.installDir), UpdateDirFile(job.updateDir, kDigestName));
    ::DeleteFileW(PackageDigestPath(job.installDir).c_str());
    return true;
  }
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
