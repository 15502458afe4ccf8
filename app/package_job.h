// Thread_Download_Whole_Packge's work: write the received update.cfg into the
// update folder for the client, find the package's name, download the package
// into the install directory (continuing an earlier attempt's bytes), check
// its digest when update.cfg names one (always, in a build with keys), extract it, check that the client
// arrived, hand md5.txt on and delete the archive.
#pragma once

#include <cstdint>
#include <string>

#include "app/report_events.h"
#include "app/shared_fields.h"
#include "app/update_cfg.h"
#include "app/worker_host.h"
#include "report/install_report.h"

namespace net {
class RootStore;
struct ResumeState;
}

namespace app {

struct PackageJob {
  // update.cfg as the preparation thread received it; the package name comes
  // from here (or type.cfg), never from a copy on disk.
  ReceivedUpdateCfg updateCfg;

  // The window's paths.
  std::wstring updateDir;   // strUpdateDir, ends with "\"
  std::wstring installDir;  // m_strInstallDir, no trailing "\"
  std::wstring serverBase;  // strServerBase, no trailing "/"
  std::wstring moduleDir;   // GetModuleDir(): where type.cfg may be

  // The window's shared fields: this thread writes m_nInstallState (2, 3, 4),
  // m_dwPackageStart, m_bPackageOK and, through the download, m_fProgress;
  // bWork = 0 stops the download. The UI thread reads the progress at every
  // tick and the rest only after the thread has ended. Never null.
  const SharedFields* shared = nullptr;
  // Members of the window.
  InstallReport* report = nullptr;                // m_report: the two durations
  ReportEventList* events = nullptr;              // m_vecReportEvents
  // What the last download left to continue: kept by the window across the
  // person's retries. May be null (nothing is continued between runs).
  net::ResumeState* resume = nullptr;
  // m_rootStore, loaded by the preparation; may be null.
  const net::RootStore* roots = nullptr;
  // The build holds keys, so update.cfg was signed: every package needs its
  // digest there, and type.cfg's name is taken only with one.
  bool digestRequired = false;

  WorkerHost host;
};

// The thread's result.
inline constexpr int kPackageJobDone = 0;         // packageOk tells how it went
// No package name, or a package whose digest is malformed or, in a build
// with keys, missing; the window was closed.
inline constexpr int kPackageJobNoPackage = -1;

int RunPackageJob(const PackageJob& job);

}  // namespace app
