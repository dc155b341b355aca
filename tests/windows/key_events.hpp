#pragma once

#include <windows.h>

namespace codevault::testing {

// One console key event, as a keyboard would put it in the input queue.
inline INPUT_RECORD KeyEvent(WORD virtualKey, bool down, wchar_t character = 0) {
  INPUT_RECORD event{};
  event.EventType = KEY_EVENT;
  event.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  event.Event.KeyEvent.wRepeatCount = 1;
  event.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  event.Event.KeyEvent.uChar.UnicodeChar = character;
  return event;
}

}  // namespace codevault::testing
