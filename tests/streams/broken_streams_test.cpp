// The built program with standard streams that are closed, at their end, abandoned by
// their reader, or fed lines no terminal would send. A failed line write must reach the
// error report and end the process abnormally, never a silent death by SIGPIPE; a failed
// or odd input must end in the failure line. Each run that gets to the code costs a full
// key derivation, so the table is short.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "display_texts.hpp"
#include "support/ascii_bytes.hpp"
#include "support/built_in_vault.hpp"
#include "support/pipe_run.hpp"

namespace codevault::streams {
namespace {

constexpr const char* Program = CODEVAULT_PROGRAM_PATH;

using testing::AsciiBytes;
using testing::Input;
using testing::Output;
using testing::RunResult;
using testing::StreamSetup;

std::string Line(std::u16string_view text) { return AsciiBytes(text) + "\r\n"; }

std::string FullFailureDialogue() {
  return Line(IntroText) + AsciiBytes(PromptText) + Line(FailureText) + Line(ClosingText);
}

// The UTF-8 form of the right code with every digit in a two-byte overlong form (C0 B0 is
// '0'): a decoder that let overlong forms through would open the vault with it.
std::string OverlongDigits(std::u16string_view code) {
  std::string bytes;
  for (const char16_t digit : code) {
    bytes.push_back(static_cast<char>(0xC0));
    bytes.push_back(static_cast<char>(0x80 | digit));
  }
  return bytes;
}

enum class Ending {
  FailureDialogue,      // the whole dialogue with the failure line, exit status 0
  ReportAfterDialogue,  // the whole dialogue, then the error report of a failed read
  ReportOfFailedWrite,  // the error report of a failed line write
};

struct StreamCase {
  const char* name;
  StreamSetup setup;
  Ending ending;
  int error = 0;  // the errno whose text ends the report
};

void PrintTo(const StreamCase& entry, std::ostream* out) { *out << entry.name; }

::testing::AssertionResult ExitedNormally(const RunResult& result) {
  if (WIFEXITED(*result.status) && WEXITSTATUS(*result.status) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "wait status " << *result.status;
}

// Ended by abort() after exactly "Unhandled Exception: ", the error's type and message, with
// the failed call's errno text last and no line break anywhere.
::testing::AssertionResult AbortedWithReport(const RunResult& result, int error) {
  constexpr std::string_view Prefix = "Unhandled Exception: std::system_error: ";
  if (!WIFSIGNALED(*result.status) || WTERMSIG(*result.status) != SIGABRT) {
    return ::testing::AssertionFailure() << "wait status " << *result.status;
  }
  if (!result.errors.starts_with(Prefix) || !result.errors.ends_with(std::strerror(error)) ||
      result.errors.find_first_of("\r\n") != std::string::npos) {
    return ::testing::AssertionFailure() << "report: " << result.errors;
  }
  return ::testing::AssertionSuccess();
}

void ExpectFailureDialogue(const RunResult& result) {
  EXPECT_TRUE(ExitedNormally(result));
  EXPECT_EQ(result.output, FullFailureDialogue());
  EXPECT_EQ(result.errors, "");
}

void ExpectReportAfterDialogue(const RunResult& result, int error) {
  EXPECT_EQ(result.output, FullFailureDialogue());
  EXPECT_TRUE(AbortedWithReport(result, error));
}

void ExpectReportOfFailedWrite(const RunResult& result, int error) {
  // A reader that leaves may have had the prompt too; nothing after it was written.
  EXPECT_TRUE(result.output.empty() || result.output.starts_with(Line(IntroText))) << result.output;
  EXPECT_EQ(result.output.find(AsciiBytes(FailureText)), std::string::npos) << result.output;
  EXPECT_TRUE(AbortedWithReport(result, error));
}

class BrokenStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(BrokenStreams, EndAsTheDialogueOrTheErrorReportSays) {
  const RunResult result = testing::RunProgram(Program, GetParam().setup);
  ASSERT_TRUE(result.status) << "killed after the time limit; output so far: " << result.output;
  switch (GetParam().ending) {
    case Ending::FailureDialogue:
      ExpectFailureDialogue(result);
      break;
    case Ending::ReportAfterDialogue:
      ExpectReportAfterDialogue(result, GetParam().error);
      break;
    case Ending::ReportOfFailedWrite:
      ExpectReportOfFailedWrite(result, GetParam().error);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BrokenStreams,
    ::testing::Values(
        // The intro line is the first write, so these end before any key derivation.
        StreamCase{"OutputClosed",
                   {Input::EndOfInput, "", Output::Closed},
                   Ending::ReportOfFailedWrite,
                   EBADF},
        // The reader goes after the intro line: the prompt's write may fail unnoticed, but
        // the failure line, written after the derivation, must be reported.
        StreamCase{"OutputReaderLeaves",
                   {Input::Bytes, "000000\n", Output::ReaderLeavesEarly},
                   Ending::ReportOfFailedWrite,
                   EPIPE},
        StreamCase{
            "InputAtItsEnd", {Input::EndOfInput, "", Output::Captured}, Ending::FailureDialogue},
        // Reading the code fails and counts as no input; the key wait after the closing
        // line cannot read either, and that error is reported.
        StreamCase{"InputClosed",
                   {Input::Closed, "", Output::Captured},
                   Ending::ReportAfterDialogue,
                   EBADF},
        StreamCase{"LineOf64MiB",
                   {Input::Bytes, std::string(64 << 20, '7') + "\n", Output::Captured},
                   Ending::FailureDialogue},
        // The right code and a NUL: a reader that stopped at the NUL would open the vault.
        StreamCase{"NulAfterTheRightCode",
                   {Input::Bytes, AsciiBytes(testing::BuiltInCode) + std::string(1, '\0') + "\n",
                    Output::Captured},
                   Ending::FailureDialogue},
        StreamCase{"OverlongUtf8Digits",
                   {Input::Bytes, OverlongDigits(testing::BuiltInCode) + "\n", Output::Captured},
                   Ending::FailureDialogue}),
    [](const ::testing::TestParamInfo<StreamCase>& entry) {
      return std::string(entry.param.name);
    });

}  // namespace
}  // namespace codevault::streams
