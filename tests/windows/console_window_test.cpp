// The console calls on a real console window. Runs in a terminal: wine gives a process a
// console only there.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "key_events.hpp"

namespace codevault::console {
namespace {

using testing::KeyEvent;

class ConsoleWindowTest : public ::testing::Test {
 protected:
  // Runs once for the suite. It reopens the C streams on the console devices, as the program's
  // entry does, so the console functions under test reach the window.
  static void SetUpTestSuite() {
    // As the program's entry does: the standard streams on the console devices.
    static_cast<void>(std::freopen("CONIN$", "r", stdin));
    static_cast<void>(std::freopen("CONOUT$", "w", stdout));
  }

  void SetUp() override {
    // Separate handles let the test add key events and read the screen itself. Adding input needs
    // write access to CONIN$, and reading characters back needs read access to CONOUT$.
    input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    // GetConsoleMode fails when the handle is not a console, which stops the test with a hint.
    ASSERT_TRUE(GetConsoleMode(input_, &mode)) << "no console: run this inside a terminal";
    // Events left over from earlier tests would otherwise reach the call under test.
    FlushConsoleInputBuffer(input_);
  }

  void TearDown() override {
    CloseHandle(input_);
    CloseHandle(output_);
  }

  void Type(const std::vector<INPUT_RECORD>& events) const {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteConsoleInputW(input_, events.data(), static_cast<DWORD>(events.size()), &written));
    // Every injected event must be accepted, or the expectations below would count the wrong
    // queue.
    ASSERT_EQ(written, events.size());
  }

  [[nodiscard]] COORD Cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output_, &info);
    return info.dwCursorPosition;
  }

  [[nodiscard]] std::u16string ScreenText(COORD from, DWORD length) const {
    std::wstring text(length, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output_, text.data(), length, from, &read);
    // The string is cut to the number of cells actually read.
    text.resize(read);
    return {text.begin(), text.end()};
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
};

TEST_F(ConsoleWindowTest, KeyWaitPassesOverModifiersAndEndsAtTheFirstOtherKeyWithoutEcho) {
  // Nine modifier and lock keys go down, then 'A' is released, which does not end the wait. 'K'
  // going down ends it, and 'Z' stays queued.
  Type({KeyEvent(VK_SHIFT, true), KeyEvent(VK_CONTROL, true), KeyEvent(VK_MENU, true),
        KeyEvent(VK_CAPITAL, true), KeyEvent(VK_NUMLOCK, true), KeyEvent(VK_SCROLL, true),
        KeyEvent(VK_RSHIFT, true), KeyEvent(VK_LCONTROL, true), KeyEvent(VK_RMENU, true),
        KeyEvent('A', false, L'a'), KeyEvent('K', true, L'k'), KeyEvent('Z', true, L'z')});
  const COORD before = Cursor();

  WaitForKey();

  // Only the key after the one that ended the wait is still there.
  DWORD pending = 0;
  GetNumberOfConsoleInputEvents(input_, &pending);
  // Exactly one event left shows the wait consumed everything up to and including 'K' and nothing
  // after it.
  ASSERT_EQ(pending, 1u);
  INPUT_RECORD next{};
  DWORD count = 0;
  ReadConsoleInputW(input_, &next, 1, &count);
  EXPECT_EQ(next.Event.KeyEvent.wVirtualKeyCode, 'Z');
  const COORD after = Cursor();
  EXPECT_EQ(after.X, before.X);
  // An unmoved cursor shows the wait echoed nothing.
  EXPECT_EQ(after.Y, before.Y);
}

TEST_F(ConsoleWindowTest, WriteLineMovesToTheStartOfTheNextLineInTheOutputCodePage) {
  // Code page 1252 has the euro sign, so all seven characters can reach the screen.
  ASSERT_TRUE(SetConsoleOutputCP(1252));
  // Starts a fresh line so the cursor positions below are measured from its start.
  WriteLine(u"");
  const COORD start = Cursor();

  Write(u"Gr\u00fc\u00dfe");
  const COORD afterWrite = Cursor();
  WriteLine(u" \u20ac");
  const COORD afterLine = Cursor();

  EXPECT_EQ(afterWrite.Y, start.Y);
  // Five characters advance the cursor five columns with no line break.
  EXPECT_EQ(afterWrite.X, start.X + 5);
  // Reading seven cells back gives "Grüße", a space and the euro sign, so the text survived the
  // output code page.
  EXPECT_EQ(ScreenText(start, 7), u"Gr\u00fc\u00dfe \u20ac");
  EXPECT_EQ(afterLine.X, 0);
  EXPECT_EQ(afterLine.Y, start.Y + 1);
}

TEST_F(ConsoleWindowTest, ReadLineTakesATypedLineInTheInputCodePage) {
  ASSERT_TRUE(SetConsoleCP(1252));
  // The '6' release is ignored. Only key-down characters are typed, and Return ends the line.
  Type({KeyEvent('6', true, L'6'), KeyEvent('6', false, L'6'), KeyEvent('0', true, L'0'),
        KeyEvent(VK_OEM_7, true, L'\u00e9'), KeyEvent(VK_SPACE, true, L' '),
        KeyEvent(VK_RETURN, true, L'\r'), KeyEvent(VK_RETURN, false, L'\r')});

  // The trailing space is kept, and é arrives through input code page 1252.
  EXPECT_EQ(ReadLine(), u"60\u00e9 ");
}

}  // namespace
}  // namespace codevault::console
