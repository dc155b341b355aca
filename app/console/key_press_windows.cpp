#include "console/key_press_windows.hpp"

#include <algorithm>
#include <array>

namespace codevault::console {

namespace {

// Keys that change what other keys mean rather than being pressed for themselves; both
// the generic and the left/right codes.
constexpr std::array<WORD, 12> ModifierAndLockKeys{
    VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL,
    VK_MENU,  VK_LMENU,  VK_RMENU,  VK_CAPITAL, VK_NUMLOCK,  VK_SCROLL,
};

}  // namespace

bool EndsKeyWait(const INPUT_RECORD& event) noexcept {
  if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) {
    return false;
  }
  const WORD key = event.Event.KeyEvent.wVirtualKeyCode;
  return std::find(ModifierAndLockKeys.begin(), ModifierAndLockKeys.end(), key) ==
         ModifierAndLockKeys.end();
}

}  // namespace codevault::console
