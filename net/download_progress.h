// Progress and cancellation shared by the download transports and their
// callers. No Windows API here.
#pragma once

#include <cstdint>

#include "sys/shared_value.h"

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

// The caller's keep-working flag and progress value are shared with another
// thread: read and written through sys/shared_value.h. StoreProgress is the
// one writer of a progress value, the listener's included.
inline int FlagValue(const int* flag) { return flag ? sys::LoadShared(*flag) : 0; }
inline bool Cancelled(const int* flag) { return flag && FlagValue(flag) == 0; }
inline void StoreProgress(float* progress, float fraction) {
  if (progress) sys::StoreShared(*progress, fraction);
}
inline void StoreDownloadTotal(std::uint32_t total) { sys::StoreShared(g_dwDownloadTotal, total); }

// done / total as a fraction, only when the total is known: false for a total
// of 0, so no division by zero and never a non-finite value.
bool ProgressFraction(std::uint64_t done, std::uint64_t total, float& fraction);

// Sizes past 4 GiB do not fit the 32-bit total: they stay at the largest value.
std::uint32_t ClampToU32(std::uint64_t value);

// A listener that lands curl's fraction in a progress value, as the main
// window does; for the command-line tools.
class ProgressForwarder : public LibCurlCallBack {
 public:
  explicit ProgressForwarder(float* progress) : progress_(progress) {}
  void SetProgress(float fraction) override { StoreProgress(progress_, fraction); }

 private:
  float* progress_;
};

}  // namespace net
