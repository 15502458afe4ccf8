// The window's shared fields with the values the window starts with, and
// their one view, as the jobs and the shutdown receive it.
#pragma once

#include <cstdint>

#include "app/shared_fields.h"

namespace app_test {

struct WindowFields {
  WindowFields() = default;
  // The view refers to these very fields.
  WindowFields(const WindowFields&) = delete;
  WindowFields& operator=(const WindowFields&) = delete;

  std::int32_t installState = 0;
  float progress = 0;
  int carouselEnabled = 0;
  int keepWorking = 1;
  int packageOk = 0;
  std::uint32_t packageStart = 0;
  const app::SharedFields view{installState, progress, carouselEnabled, keepWorking, packageOk, packageStart};
};

}  // namespace app_test
