// Which console events end the wait for a key.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/key_press_windows.hpp"
#include "key_events.hpp"

namespace codevault::console {
namespace {

using testing::KeyEvent;

TEST(EndsKeyWait, ModifierAndLockKeysAloneDoNot) {
  // Modifier and lock keys, generic and left or right, do not end the wait even when pressed.
  for (WORD key : {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU,
                   VK_LMENU, VK_RMENU, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
    EXPECT_FALSE(EndsKeyWait(KeyEvent(key, true))) << "virtual key " << key;
  }
}

TEST(EndsKeyWait, AnyOtherKeyGoingDownDoes) {
  // Enter, Escape, function, arrow, Tab and the Windows key all count as a key press.
  for (WORD key : {WORD{'A'}, WORD{'7'}, WORD{VK_RETURN}, WORD{VK_SPACE}, WORD{VK_ESCAPE},
                   WORD{VK_F1}, WORD{VK_LEFT}, WORD{VK_LWIN}, WORD{VK_TAB}}) {
    EXPECT_TRUE(EndsKeyWait(KeyEvent(key, true))) << "virtual key " << key;
  }
}

// Releasing a key never ends the wait, even when it carries a character.
TEST(EndsKeyWait, KeyGoingUpDoesNot) { EXPECT_FALSE(EndsKeyWait(KeyEvent('A', false, L'a'))); }

TEST(EndsKeyWait, EventsOtherThanKeysDoNot) {
  // Only EventType is set on these records. Their type alone must keep them from ending the wait.
  INPUT_RECORD mouse{};
  mouse.EventType = MOUSE_EVENT;
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  INPUT_RECORD resize{};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  EXPECT_FALSE(EndsKeyWait(mouse));
  EXPECT_FALSE(EndsKeyWait(focus));
  EXPECT_FALSE(EndsKeyWait(resize));
}

}  // namespace
}  // namespace codevault::console
