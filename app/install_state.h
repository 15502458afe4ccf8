// Where the installation stands: the values of CMainFrame::m_nInstallState.
// The close request and the carousel read them.
#pragma once

#include <cstdint>

enum InstallState : std::int32_t {
  kStateStarting = 0,      // version information not yet received
  kStateReady = 1,         // first page ready; also after a failed download
  kStatePreparing = 2,     // package thread started
  kStateDownloading = 3,   // package download
  kStateExtracting = 4,    // package extraction; the window cannot be closed
  kStateFinishing = 5,     // package installed, finishing steps
  kStateLicensePage = 6,   // licence page shown
};
