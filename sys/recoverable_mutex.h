// A lock that a thread ended by force cannot keep. At shutdown a worker that
// will not stop is terminated as the last resort; whatever it held (the log,
// the folder creation, the report's event list) must not hang the report
// and the client's start after it. On Windows it is a kernel mutex whose
// abandonment counts as acquiring it; elsewhere (the host build of the plain
// rules) a std::mutex. Usable with std::lock_guard and std::unique_lock.
#pragma once

#include <memory>

namespace sys {

class RecoverableMutex {
 public:
  RecoverableMutex();
  ~RecoverableMutex();
  RecoverableMutex(const RecoverableMutex&) = delete;
  RecoverableMutex& operator=(const RecoverableMutex&) = delete;

  // Returns once the lock is held, also when its last holder ended without
  // releasing it.
  void lock();
  void unlock();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sys
