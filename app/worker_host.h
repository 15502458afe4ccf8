// What a worker thread needs of the main window, handed in explicitly so the
// work runs (and is tested) without a window.
#pragma once

#include <functional>
#include <string>

namespace app {

struct WorkerHost {
  // ShowMsgBox/ShowMessage owned by the main window, run on the calling
  // thread: 0 for OK, 1 for Cancel or close. buttons 0: OK alone; 1: Cancel
  // and OK. At shutdown the window closes a box that is open (result 1).
  std::function<int(const std::wstring& text, int buttons)> ask;
  // Close(0): posts WM_CLOSE to the main window.
  std::function<void()> close;
};

}  // namespace app
