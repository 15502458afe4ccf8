// The pictures of the progress page: the list the preparation thread fills
// and the carousel timer reads, and the order in which they are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sys/recoverable_mutex.h"

namespace app {

// Relative to the skin, in this order.
inline constexpr const wchar_t* kCarouselImages[] = {
    L"bk_local\\carouserl_bk1.jpg", L"bk_local\\carouserl_bk2.jpg", L"bk_local\\carouserl_bk3.jpg",
    L"bk_local\\carouserl_bk4.jpg", L"bk_local\\carouserl_bk5.jpg", L"bk_local\\carouserl_bk6.jpg",
};

// TIMER_CAROUSEL changes the picture only while m_bCarousel is set and the
// install state is 1 to 4.
bool CarouselTurns(bool carouselEnabled, std::int32_t installState);

// m_vecCarousel: written by the preparation thread, read by the UI thread's
// timer; every access holds the lock.
class CarouselList {
 public:
  void AppendDefaultImages();
  std::size_t Count() const;
  // "" past the end.
  std::wstring At(std::size_t index) const;

 private:
  mutable sys::RecoverableMutex mutex_;
  std::vector<std::wstring> images_;
};

// g_nCarouselIndexNarrow and g_nCarouselIndexWide. Collapsed, the first three
// pictures run 2, 3, 1, 2, ...; expanded, the last three run 4, 5, 6, 4, ...
// (counted from 1). UI thread only.
class CarouselCursor {
 public:
  // The index (from 0) of the picture to show next, or none when count
  // leaves no picture for the cycle.
  std::optional<std::size_t> Next(bool spread, std::size_t count);

 private:
  long long narrow_ = 1;
  long long wide_ = 3;
};

}  // namespace app
