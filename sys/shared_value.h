// The one way to touch a value that a worker thread and the UI thread both use
// (the window's flags, state, start tick and progress value, a tool's stop
// flag): single aligned 32-bit values, each read and written whole, through
// the compiler's atomic built-ins (the build is C++17, without
// std::atomic_ref). Relaxed order is enough: what such a value announces is
// handed over by a posted message or a join, never by the value itself.
// No Windows API here.
#pragma once

#include <type_traits>

namespace sys {

template <class T>
T LoadShared(const T& value) {
  static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>);
  T result;
  __atomic_load(&value, &result, __ATOMIC_RELAXED);
  return result;
}

// The value's own type, so that a literal (0, kStateReady) converts to it.
template <class T>
void StoreShared(T& value, std::common_type_t<T> newValue) {
  static_assert(sizeof(T) == 4 && std::is_trivially_copyable_v<T>);
  __atomic_store(&value, &newValue, __ATOMIC_RELAXED);
}

}  // namespace sys
