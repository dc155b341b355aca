#pragma once

#include <windows.h>

namespace codevault::console {

// Whether a console input event ends the wait for a key: a key going down, other than
// Shift, Ctrl, Alt, Caps Lock, Num Lock and Scroll Lock on their own.
bool EndsKeyWait(const INPUT_RECORD& event) noexcept;

}  // namespace codevault::console
