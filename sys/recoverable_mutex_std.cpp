/*
 * Backs RecoverableMutex with a std::mutex held through impl_; lock() and unlock() pass straight
 * through to it.
 */
#include <mutex>

#include "sys/recoverable_mutex.h"

namespace sys {

struct RecoverableMutex::Impl {
  std::mutex mutex;
};

RecoverableMutex::RecoverableMutex() : impl_(std::make_unique<Impl>()) {}
RecoverableMutex::~RecoverableMutex() = default;
void RecoverableMutex::lock() { impl_->mutex.lock(); }
void RecoverableMutex::unlock() { impl_->mutex.unlock(); }

}  // namespace sys
