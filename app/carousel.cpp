/*
 * Fills and reads a picture list under a lock and picks the next index from two separate running
 * counters, one per layout.
 */
#include <mutex>

#include "app/carousel.h"

#include <iterator>

#include "app/install_state.h"

namespace app {

bool CarouselTurns(bool carouselEnabled, std::int32_t installState) {
  return carouselEnabled && installState >= kStateReady && installState <= kStateExtracting;
}

void CarouselList::AppendDefaultImages() {
  std::lock_guard<sys::RecoverableMutex> lock(mutex_);
  images_.insert(images_.end(), std::begin(kCarouselImages), std::end(kCarouselImages));
}

std::size_t CarouselList::Count() const {
  std::lock_guard<sys::RecoverableMutex> lock(mutex_);
  return images_.size();
}

std::wstring CarouselList::At(std::size_t index) const {
  std::lock_guard<sys::RecoverableMutex> lock(mutex_);
  // Count has released the lock by the time its result is used, so the range is checked again
  // here.
  return index < images_.size() ? images_[index] : std::wstring();
}

std::optional<std::size_t> CarouselCursor::Next(bool spread, std::size_t count) {
  // Signed arithmetic: with fewer than four pictures, count - 4 is below zero.
  const long long n = static_cast<long long>(count);
  long long& index = spread ? wide_ : narrow_;
  if (spread) {
    if (index >= n) index = 3;
  } else {
    // With six pictures n - 4 is 2, so the counter gives 1, 2, 0, 1, ...; with three it is -1, so
    // each call gives 0.
    if (index > n - 4) index = 0;
  }
  const long long shown = index++;
  if (shown < 0 || shown >= n) return std::nullopt;
  return static_cast<std::size_t>(shown);
}

}  // namespace app
