// The window's fields its worker threads use too, as one view: the window
// builds it once and hands it to the preparation and package jobs and to the
// shutdown, and a test hands its own. Every access goes through
// sys/shared_value.h; nothing else of the window is shared but the locked
// lists and what is handed over before a posted message or a join.
#pragma once

#include <cstdint>

namespace app {

struct SharedFields {
  std::int32_t& installState;   // m_nInstallState: 2, 3, 4 written by the package thread
  float& progress;              // m_fProgress: written through net::StoreProgress only
  int& carouselEnabled;         // m_bCarousel: set by the preparation thread
  int& keepWorking;             // bWork: 0 (UI thread) stops both threads
  int& packageOk;               // m_bPackageOK: set by the package thread
  std::uint32_t& packageStart;  // m_dwPackageStart: the package download's start tick
};

}  // namespace app
