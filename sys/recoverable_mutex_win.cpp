#include <windows.h>

#include "sys/handles.h"
#include "sys/recoverable_mutex.h"

namespace sys {

struct RecoverableMutex::Impl {
  UniqueHandle mutex{::CreateMutexW(nullptr, FALSE, nullptr)};
};

// Without a kernel object (out of handles) lock() and unlock() do nothing.
RecoverableMutex::RecoverableMutex() : impl_(std::make_unique<Impl>()) {}
RecoverableMutex::~RecoverableMutex() = default;

void RecoverableMutex::lock() {
  // WAIT_ABANDONED: the holder ended (terminated) with it; the lock is ours.
  ::WaitForSingleObject(impl_->mutex.get(), INFINITE);
}

void RecoverableMutex::unlock() { ::ReleaseMutex(impl_->mutex.get()); }

}  // namespace sys
