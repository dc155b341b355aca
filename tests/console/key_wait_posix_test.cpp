// The line read and the key wait on a terminal: what the terminal shows, which key ends the
// wait, and the settings it is left with. How signals and an abort leave the terminal is in
// terminal_restore_posix_test.cpp.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "console/console.hpp"
#include "pseudo_terminal.hpp"
#include "standard_stream_redirect.hpp"

namespace codevault::console {
namespace {

using namespace std::chrono_literals;
using test_support::PseudoTerminal;
using test_support::Rescue;
using test_support::SameSettings;
using test_support::StandardStreamRedirect;
using test_support::WithTypingHidden;

class KeyWaitOnTerminal : public ::testing::Test {
 protected:
  PseudoTerminal terminal_;
};

struct KeyCase {
  const char* name;
  std::string first;   // typed once the wait has begun
  std::string second;  // typed a few milliseconds later, as a slow link delivers it
};

void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

class KeyPress : public KeyWaitOnTerminal, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPress, EndsTheWaitTakesTheWholeKeyShowsNothingAndRestoresTheTerminal) {
  const StandardStreamRedirect redirect(STDIN_FILENO, terminal_.Terminal());
  Rescue rescue(terminal_);
  std::thread user([&] {
    if (terminal_.AwaitKeyWaitMode()) {
      terminal_.Type(GetParam().first);
      std::this_thread::sleep_for(5ms);
      terminal_.Type(GetParam().second);
    }
  });
  WaitForKey();
  user.join();
  ASSERT_FALSE(rescue.Finish()) << "the key did not end the wait";
  EXPECT_TRUE(SameSettings(terminal_.Settings(), terminal_.InitialSettings()));
  EXPECT_EQ(terminal_.Shown(), "");
  EXPECT_EQ(terminal_.LeftOver(), 0);
  // Nor is any of the key's bytes left for the next read in the program.
  terminal_.Type("next\n");
  EXPECT_EQ(ReadLine(), u"next");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPress,
    ::testing::Values(KeyCase{"Letter", "x", ""}, KeyCase{"Enter", "\r", ""},
                      KeyCase{"ControlS", "\x13", ""}, KeyCase{"ArrowUp", "\x1b[A", ""},
                      KeyCase{"F5", "\x1b[15~", ""}, KeyCase{"ArrowSplitInTransit", "\x1b", "[B"}),
    [](const ::testing::TestParamInfo<KeyCase>& entry) { return std::string(entry.param.name); });

// A key pressed after the line, while the program derives the key, on terminals that echo
// in different ways.
struct TypedAheadCase {
  const char* name;
  tcflag_t echoFlags;     // the terminal's ECHO and ECHONL at the start
  std::string lineShown;  // what the terminal shows of the typed line
  std::string key;
};

void PrintTo(const TypedAheadCase& entry, std::ostream* out) { *out << entry.name; }

class KeyTypedAfterTheLine : public KeyWaitOnTerminal,
                             public ::testing::WithParamInterface<TypedAheadCase> {};

TEST_P(KeyTypedAfterTheLine, IsNotShownEndsTheWaitAtOnceAndTheTerminalIsPutBack) {
  terminal_.SetInitialEcho(GetParam().echoFlags);
  const StandardStreamRedirect redirect(STDIN_FILENO, terminal_.Terminal());
  terminal_.Type("604817\r");
  ASSERT_EQ(ReadLine(), u"604817");
  // Still line mode, so that a partly typed line is kept; only the echo is off.
  EXPECT_TRUE(SameSettings(terminal_.Settings(), WithTypingHidden(terminal_.InitialSettings())));

  terminal_.Type(GetParam().key);
  Rescue rescue(terminal_);  // a key flushed or still held in the line leaves it to the rescue
  WaitForKey();
  EXPECT_FALSE(rescue.Finish()) << "the key typed ahead did not end the wait";
  EXPECT_EQ(terminal_.Shown(), GetParam().lineShown);
  EXPECT_TRUE(SameSettings(terminal_.Settings(), terminal_.InitialSettings()));
  EXPECT_EQ(terminal_.LeftOver(), 0);
}

// Enter sends CR; the terminal hands it over as LF and echoes CR LF. ECHONL echoes that LF
// even without ECHO.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTypedAfterTheLine,
                         ::testing::Values(TypedAheadCase{"Letter", ECHO, "604817\r\n", "k"},
                                           TypedAheadCase{"ArrowUp", ECHO, "604817\r\n", "\x1b[A"},
                                           TypedAheadCase{"EnterWhereLineEndsEchoToo",
                                                          ECHO | ECHONL, "604817\r\n", "\r"},
                                           TypedAheadCase{"LetterWhereNothingEchoes", 0, "", "k"},
                                           TypedAheadCase{"EnterWhereOnlyLineEndsEcho", ECHONL,
                                                          "\r\n", "\r"}),
                         [](const ::testing::TestParamInfo<TypedAheadCase>& entry) {
                           return std::string(entry.param.name);
                         });

TEST_F(KeyWaitOnTerminal, AFurtherLineReadShowsTypingForItsLineAndHidesItAfter) {
  const StandardStreamRedirect redirect(STDIN_FILENO, terminal_.Terminal());
  terminal_.Type("first\r");
  ASSERT_EQ(ReadLine(), u"first");
  // Typed only once the read has shown typing again: else the echo could not tell.
  std::thread user([&] {
    static_cast<void>(terminal_.AwaitTypingShown());
    terminal_.Type("second\r");
  });
  EXPECT_EQ(ReadLine(), u"second");
  user.join();
  EXPECT_TRUE(SameSettings(terminal_.Settings(), WithTypingHidden(terminal_.InitialSettings())));
  terminal_.Type("k");
  Rescue rescue(terminal_);
  WaitForKey();
  EXPECT_FALSE(rescue.Finish()) << "the key typed ahead did not end the wait";
  EXPECT_EQ(terminal_.Shown(), "first\r\nsecond\r\n");
  EXPECT_TRUE(SameSettings(terminal_.Settings(), terminal_.InitialSettings()));
}

TEST(KeyWaitOnAnotherTerminal, LeavesTheTerminalOfTheLineAsItWasAndWaitsOnTheNewOne) {
  // The line read hides typing on the first terminal; the wait then finds standard input on
  // another one, as when the program's input is moved between the two.
  PseudoTerminal lineTerminal;
  PseudoTerminal keyTerminal;
  {
    const StandardStreamRedirect redirect(STDIN_FILENO, lineTerminal.Terminal());
    lineTerminal.Type("604817\r");
    ASSERT_EQ(ReadLine(), u"604817");
  }
  const StandardStreamRedirect redirect(STDIN_FILENO, keyTerminal.Terminal());
  Rescue rescue(keyTerminal);
  std::thread user([&] {
    if (keyTerminal.AwaitKeyWaitMode()) {
      keyTerminal.Type("x");
    }
  });
  WaitForKey();
  user.join();
  EXPECT_FALSE(rescue.Finish()) << "the key did not end the wait";
  EXPECT_TRUE(SameSettings(lineTerminal.Settings(), lineTerminal.InitialSettings()));
  EXPECT_TRUE(SameSettings(keyTerminal.Settings(), keyTerminal.InitialSettings()));
  EXPECT_EQ(keyTerminal.Shown(), "");
}

}  // namespace
}  // namespace codevault::console
