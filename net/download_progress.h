// Progress and cancellation shared by the download transports and their
// callers. No Windows API here.
#pragma once

#include <cstdint>

// Listener for the fraction done of a download; the main window implements it.
class LibCurlCallBack {
 public:
  virtual void SetProgress(float fraction) = 0;

 protected:
  ~LibCurlCallBack() = default;
};

// Set once by the main window when it starts; null means no listener.
extern LibCurlCallBack* g_pLibCurlCallBack;
// Expected size in bytes of the transfer in progress or last finished.
extern std::uint32_t g_dwDownloadTotal;

namespace net {

// The caller's keep-working flag is written by another thread; a plain aligned
// 32-bit access is all that is needed, done atomically so the compiler keeps it.
inline int FlagValue(const volatile int* flag) { return flag ? __atomic_load_n(flag, __ATOMIC_RELAXED) : 0; }
inline bool Cancelled(const volatile int* flag) { return flag && FlagValue(flag) == 0; }
inline void StoreProgress(volatile float* progress, float fraction) {
  if (progress) __atomic_store(progress, &fraction, __ATOMIC_RELAXED);
}
inline void StoreDownloadTotal(std::uint32_t total) { __atomic_store_n(&g_dwDownloadTotal, total, __ATOMIC_RELAXED); }

// done / total as a fraction, only when the total is known: false for a total
// of 0, so no division by zero and never a non-finite value.
bool ProgressFraction(std::uint64_t done, std::uint64_t total, float& fraction);

// Sizes past 4 GiB do not fit the 32-bit total: they stay at the largest value.
std::uint32_t ClampToU32(std::uint64_t value);

// A listener that lands curl's fraction in a progress value, as the main
// window does; for the command-line tools.
class ProgressForwarder : public LibCurlCallBack {
 public:
  explicit ProgressForwarder(volatile float* progress) : progress_(progress) {}
  void SetProgress(float fraction) override { StoreProgress(progress_, fraction); }

 private:
  volatile float* progress_;
};

}  // namespace net
