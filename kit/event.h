// Input as the window hands it to a control. The Windows layer decodes the
// messages once into these; positions are client coordinates in layout units.
#pragma once

#include <cstdint>

#include "kit/geometry.h"

namespace kit {

enum class EventType {
  kMouseEnter,
  kMouseLeave,
  kMouseMove,
  kButtonDown,   // left button
  kButtonUp,
  kDoubleClick,
  kContextMenu,  // right button up
  kScrollWheel,  // wheel_delta > 0: away from the user (scroll up)
  kSetCursor,
  kKeyDown,
  kChar,
  kSetFocus,
  kKillFocus,
  kTimer,
};

// Modifier keys held during the event.
namespace modifier {
constexpr unsigned kShift = 1;
constexpr unsigned kControl = 2;
constexpr unsigned kAlt = 4;
}  // namespace modifier

struct Event {
  EventType type = EventType::kMouseMove;
  Point pt;                    // mouse position (mouse, wheel and set-cursor events)
  unsigned key = 0;            // virtual key (key down) or character (char)
  unsigned modifiers = 0;      // modifier::* flags
  int wheel_delta = 0;         // multiples of 120 per notch
  std::uintptr_t timer_id = 0; // kTimer

  bool IsMouse() const {
    return type == EventType::kMouseEnter || type == EventType::kMouseLeave ||
           type == EventType::kMouseMove || type == EventType::kButtonDown ||
           type == EventType::kButtonUp || type == EventType::kDoubleClick ||
           type == EventType::kContextMenu || type == EventType::kScrollWheel;
  }
};

}  // namespace kit
