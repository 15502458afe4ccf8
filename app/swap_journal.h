// The swap's journal: what a swap is about to move, so that a run that died
// in the middle of it (power loss, Task Manager, a crash) can be put back.
// The whole plan is written and made durable before the first move, and the
// journal is deleted after the last: while it is there the swap has not
// committed. What each planned step left behind is read off the files
// themselves (app/staged_swap.h).
#pragma once

#include <string>
#include <vector>

namespace app {

// Paths relative to the install directory ("bin\lanqi.exe"), in swap order.
struct SwapPlan {
  std::vector<std::wstring> wholeFolders;  // missing before the swap: moved from the stage whole
  std::vector<std::wstring> folders;       // made by the swap (journals of earlier installers)
  std::vector<std::wstring> files;         // moved from the stage into place, one by one
};

struct SwapJournal {
  bool valid = false;  // the header was whole; false: nothing can be read from it
  SwapPlan plan;
};

std::wstring EncodeJournal(const SwapPlan& plan);
// A line cut off by a crash, the last one, is not read. A path that could
// leave the install directory makes the whole journal invalid.
SwapJournal ParseJournal(const std::wstring& text);

}  // namespace app
