// The whole program, built as users get it, through a terminal and through pipes. Each run
// costs a full key derivation, so the cases are few and each checks several things.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "display_texts.hpp"
#include "program_run.hpp"
#include "support/ascii_bytes.hpp"
#include "support/built_in_vault.hpp"
#include "support/pipe_run.hpp"

namespace codevault::e2e {
namespace {

const std::string Program = CODEVAULT_PROGRAM_PATH;

using testing::AsciiBytes;

const std::string RightCode = AsciiBytes(testing::BuiltInCode);
// The right code with its last digit changed: six digits that fail at the decryption.
const std::string WrongCode =
    RightCode.substr(0, 5) + static_cast<char>('0' + (RightCode[5] - '0' + 1) % 10);

std::string ResultLine() {
  std::string line = AsciiBytes(ResultFormat);
  const std::size_t item = line.find("{0}");
  EXPECT_NE(item, std::string::npos) << "the test knows only a plain {0} item";
  return line.replace(item, 3, testing::BuiltInMessage);
}

std::string FailureLine() { return AsciiBytes(FailureText); }

// A line as the terminal shows it: it turns the CR LF the program writes into CR CR LF.
std::string ShownLine(const std::string& line) { return line + "\r\r\n"; }

bool ExitedNormally(std::optional<int> status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// How the key wait at the end is left.
enum class WaitEnd { Key, InterruptKey, TerminateSignal };

struct TerminalCase {
  const char* name;
  std::string typed;  // at the prompt
  std::string echo;   // what the terminal shows of it
  bool opens;
  WaitEnd waitEnd;
  std::string key;  // for WaitEnd::Key
};

void PrintTo(const TerminalCase& entry, std::ostream* out) { *out << entry.name; }

class TerminalDialogue : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalDialogue, RunsOnceWaitsForAKeyAndLeavesTheTerminalAsItWas) {
  const TerminalCase& run = GetParam();
  TerminalRun program(Program);

  ASSERT_TRUE(program.AwaitTranscriptEnding(AsciiBytes(PromptText))) << program.Transcript();
  program.Type(run.typed);
  const std::string closing = ShownLine(AsciiBytes(ClosingText));
  ASSERT_TRUE(program.AwaitTranscriptEnding(closing)) << program.Transcript();
  ASSERT_TRUE(program.AwaitKeyWaitMode());
  EXPECT_FALSE(program.AwaitExit(std::chrono::milliseconds(100))) << "ended without a key";

  switch (run.waitEnd) {
    case WaitEnd::Key:
      program.Type(run.key);
      break;
    case WaitEnd::InterruptKey:
      program.Type("\x03");  // Ctrl+C
      break;
    case WaitEnd::TerminateSignal:
      program.Signal(SIGTERM);
      break;
  }
  const std::optional<int> status = program.AwaitExit();
  ASSERT_TRUE(status) << "still running";
  switch (run.waitEnd) {
    case WaitEnd::Key:
      EXPECT_TRUE(ExitedNormally(status)) << *status;
      break;
    case WaitEnd::InterruptKey:
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << *status;
      break;
    case WaitEnd::TerminateSignal:
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
      break;
  }

  // The typed code stands on the prompt's line; nothing of the key is shown.
  EXPECT_EQ(program.Transcript(),
            ShownLine(AsciiBytes(IntroText)) + AsciiBytes(PromptText) + run.echo +
                ShownLine(run.opens ? ResultLine() : FailureLine()) + closing);
  EXPECT_TRUE(SameSettings(program.Settings(), program.InitialSettings()));
  EXPECT_EQ(program.LeftOverInput(), 0);
}

// Enter sends CR; the terminal hands it over as LF and echoes CR LF.
INSTANTIATE_TEST_SUITE_P(
    Codes, TerminalDialogue,
    ::testing::Values(
        TerminalCase{"RightCode", RightCode + "\r", RightCode + "\r\n", true, WaitEnd::Key, "x"},
        TerminalCase{"WrongCode", WrongCode + "\r", WrongCode + "\r\n", false, WaitEnd::Key,
                     "\x1b[A"},
        TerminalCase{"EmptyLine", "\r", "\r\n", false, WaitEnd::Key, "\r"},
        TerminalCase{"FiveDigits", "60481\r", "60481\r\n", false, WaitEnd::Key, "\x1b[15~"},
        TerminalCase{"SevenDigits", "6048170\r", "6048170\r\n", false, WaitEnd::Key, " "},
        TerminalCase{"LetterAmongDigits", "604a17\r", "604a17\r\n", false, WaitEnd::InterruptKey,
                     ""},
        // Ctrl+D at the start of a line ends the input; the terminal shows nothing of it.
        TerminalCase{"EndOfInput", "\x04", "", false, WaitEnd::TerminateSignal, ""}),
    [](const ::testing::TestParamInfo<TerminalCase>& entry) {
      return std::string(entry.param.name);
    });

// What reaches the program while it derives the key, after the code's line.
enum class DuringDerivation { Key, InterruptKey, TerminateSignal, HangUpSignal };

struct DerivationCase {
  const char* name;
  DuringDerivation input;
  int endingSignal;  // 0 when the program is to end normally
};

void PrintTo(const DerivationCase& entry, std::ostream* out) { *out << entry.name; }

class InputDuringTheDerivation : public ::testing::TestWithParam<DerivationCase> {};

TEST_P(InputDuringTheDerivation, ShowsNothingOfItAndLeavesTheTerminalAsItWas) {
  const DerivationCase& run = GetParam();
  TerminalRun program(Program);

  ASSERT_TRUE(program.AwaitTranscriptEnding(AsciiBytes(PromptText))) << program.Transcript();
  program.Type(RightCode + "\r");
  const std::string lineShown = RightCode + "\r\n";
  ASSERT_TRUE(program.AwaitTranscriptEnding(lineShown)) << program.Transcript();
  // Typing is hidden once the line has been read. A program that never hides it gets the
  // input after a moment all the same, still well within the derivation.
  static_cast<void>(program.AwaitTypingHidden(std::chrono::milliseconds(300)));
  switch (run.input) {
    case DuringDerivation::Key:
      program.Type("k");
      break;
    case DuringDerivation::InterruptKey:
      program.Type("\x03");  // Ctrl+C
      break;
    case DuringDerivation::TerminateSignal:
      program.Signal(SIGTERM);
      break;
    case DuringDerivation::HangUpSignal:
      program.Signal(SIGHUP);
      break;
  }

  std::string expected = ShownLine(AsciiBytes(IntroText)) + AsciiBytes(PromptText) + lineShown;
  if (run.endingSignal == 0) {
    // The key typed ahead ends the wait: no further key is typed.
    const std::string closing = ShownLine(AsciiBytes(ClosingText));
    ASSERT_TRUE(program.AwaitTranscriptEnding(closing)) << program.Transcript();
    const std::optional<int> status = program.AwaitExit(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "still waiting for a key";
    EXPECT_TRUE(ExitedNormally(status)) << *status;
    expected += ShownLine(ResultLine()) + closing;
  } else {
    const std::optional<int> status = program.AwaitExit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == run.endingSignal) << *status;
  }
  EXPECT_EQ(program.Transcript(), expected);
  EXPECT_TRUE(SameSettings(program.Settings(), program.InitialSettings()));
  EXPECT_EQ(program.LeftOverInput(), 0);
}

// Only the key runs the derivation to its end; the signals end the program during it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputDuringTheDerivation,
    ::testing::Values(DerivationCase{"Key", DuringDerivation::Key, 0},
                      DerivationCase{"InterruptKey", DuringDerivation::InterruptKey, SIGINT},
                      DerivationCase{"TerminateSignal", DuringDerivation::TerminateSignal, SIGTERM},
                      DerivationCase{"HangUpSignal", DuringDerivation::HangUpSignal, SIGHUP}),
    [](const ::testing::TestParamInfo<DerivationCase>& entry) {
      return std::string(entry.param.name);
    });

// Address Sanitizer's shadow memory and quarantine would swamp the figure.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

constexpr long MemoryLimitKiB = 8 * 1024;

// Read while the program waits for the key: the derivation, the decryption and the result
// are behind it, so the peak covers the whole attempt.
TEST(ProgramMemory, AnAttemptPeaksUnderEightMiB) {
  if (UnderAddressSanitizer) {
    GTEST_SKIP() << "the sanitizers' own memory would be counted";
  }
  TerminalRun program(Program);
  ASSERT_TRUE(program.AwaitTranscriptEnding(AsciiBytes(PromptText))) << program.Transcript();
  program.Type(RightCode + "\r");
  ASSERT_TRUE(program.AwaitTranscriptEnding(ShownLine(AsciiBytes(ClosingText))))
      << program.Transcript();
  ASSERT_TRUE(program.AwaitKeyWaitMode());
  const std::optional<long> peak = program.PeakResidentKiB();
  program.Type("x");
  EXPECT_TRUE(ExitedNormally(program.AwaitExit()));
  ASSERT_TRUE(peak) << "no peak resident set in /proc";
  EXPECT_LT(*peak, MemoryLimitKiB);
  EXPECT_NE(program.Transcript().find(testing::BuiltInMessage), std::string::npos)
      << program.Transcript();
}

struct PipeCase {
  const char* name;
  std::string input;
  std::vector<std::string> arguments;
  bool opens;
};

void PrintTo(const PipeCase& entry, std::ostream* out) { *out << entry.name; }

class PipedDialogue : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipedDialogue, WritesTheExactLinesAndEndsWithStatusZero) {
  const testing::RunResult result = testing::RunProgram(
      Program, {testing::Input::Bytes, GetParam().input, testing::Output::Captured},
      GetParam().arguments);
  ASSERT_TRUE(result.status) << "did not end; output so far: " << result.output;
  EXPECT_TRUE(ExitedNormally(result.status)) << *result.status << result.errors;
  // Each line ends with exactly one CR LF; the prompt has none.
  EXPECT_EQ(result.output, AsciiBytes(IntroText) + "\r\n" + AsciiBytes(PromptText) +
                               (GetParam().opens ? ResultLine() : FailureLine()) + "\r\n" +
                               AsciiBytes(ClosingText) + "\r\n");
  EXPECT_EQ(result.errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PipedDialogue,
    ::testing::Values(
        // Only the first line counts, though the second holds the right code; the rest of
        // the input is the key.
        PipeCase{"SeveralLines", "60481\r\n" + RightCode + "\r\n", {}, false},
        PipeCase{"RightCodeWithoutLineEnd", RightCode, {}, true},
        // The input ends at once: the code is the end-of-input text, and the end of the
        // input ends the key wait too.
        PipeCase{"NoInputAndArguments", "", {"--help", "", "caf\xC3\xA9"}, false}),
    [](const ::testing::TestParamInfo<PipeCase>& entry) { return std::string(entry.param.name); });

TEST(ProgramEntry, AFailedLineWriteIsReportedAndTheProcessAborts) {
  // The reader of standard output is gone before the first line: the write fails with
  // EPIPE rather than the signal ending the process silently.
  const testing::RunResult result =
      testing::RunProgram(Program, {testing::Input::Bytes, "", testing::Output::ReaderGone});
  ASSERT_TRUE(result.status);
  EXPECT_TRUE(WIFSIGNALED(*result.status) && WTERMSIG(*result.status) == SIGABRT) << *result.status;
  EXPECT_TRUE(result.errors.starts_with("Unhandled Exception: std::system_error: "))
      << result.errors;
  EXPECT_TRUE(result.errors.ends_with("Broken pipe")) << result.errors;
}

}  // namespace
}  // namespace codevault::e2e
