/*
 * Tests the POSIX entry point in three parts: decoding the arguments after the program name, the
 * order in which RunMain calls set-up and then main before giving zero, and the report for an
 * uncaught exception. The report tests fork a child that runs RunMain with standard error on a
 * pipe. The parent collects every byte the child writes and then checks that the child ended by
 * SIGABRT, with neither the atexit marker nor main's marker among those bytes.
 */
#include "entry_posix.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "standard_stream_redirect.hpp"

namespace codevault::posix_entry {
namespace {

using namespace std::string_literals;

// Takes the strings by value so that the char pointers point into storage that lives until the
// decoding has returned; the pointer vector has no terminating null.
std::vector<std::u16string> ArgumentsOf(std::vector<std::string> vector) {
  std::vector<char*> pointers;
  for (std::string& argument : vector) {
    pointers.push_back(argument.data());
  }
  return ArgumentsAfterProgramName(pointers);
}

TEST(ArgumentsAfterProgramName, LeavesOutTheNameAndDecodesEachArgument) {
  EXPECT_EQ(ArgumentsOf({}), std::vector<std::u16string>{});
  EXPECT_EQ(ArgumentsOf({"codevault"}), std::vector<std::u16string>{});
  // The four-byte sequence decodes to one surrogate pair, and the lone invalid byte 0xFF decodes
  // to a single U+FFFD.
  EXPECT_EQ(ArgumentsOf({"codevault", "", "a b", "caf\xC3\xA9", "\xF0\x9F\x98\x80", "\xFF"}),
            (std::vector<std::u16string>{u"", u"a b", u"caf\u00E9", u"\U0001F600", u"\uFFFD"}));
}

// What RunMain's set-up and main saw and did, for the test's eyes.
std::vector<std::string> calls;
// A copy of main's span, so the test can check it after RunMain has returned.
std::vector<std::u16string> mainArguments;

TEST(RunMain, RunsTheSetUpThenMainWithTheArgumentsAndGivesZero) {
  // Cleared so that earlier runs leave nothing behind; mainArguments is replaced whole by assign
  // and needs no clearing.
  calls.clear();
  std::string name = "codevault";
  std::string argument = "--x";
  const std::vector<char*> vector{name.data(), argument.data()};
  const int status = RunMain(
      vector, [] { calls.push_back("set-up"); },
      [](std::span<const std::u16string> arguments) {
        calls.push_back("main");
        mainArguments.assign(arguments.begin(), arguments.end());
      });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"set-up", "main"}));
  EXPECT_EQ(mainArguments, std::vector<std::u16string>{u"--x"});
}

// How a child process that ran RunMain ended, and what it wrote on standard error.
struct ChildEnd {
  int status = 0;
  std::string standardError;
};

ChildEnd RunMainInChild(SetUpFunction setUp, MainFunction main) {
  codevault::console::test_support::Pipe errors;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errors.writeEnd, STDERR_FILENO);
    // Exit processing would write this; the report must end the process without it.
    std::atexit([] { static_cast<void>(::write(STDERR_FILENO, "<exit ran>", 10)); });
    // A writable array, because the argument vector holds pointers to non-const char.
    char name[] = "codevault";
    char* const vector[] = {name};
    RunMain(vector, setUp, main);
    ::_exit(0);
  }
  // The parent must drop its own write end, or read would never see end of file once the child is
  // gone.
  errors.CloseWriteEnd();
  ChildEnd end;
  char chunk[256];
  ssize_t count = 0;
  // Drains the pipe before waitpid, so a child with a long report cannot block on a full pipe
  // while the parent waits.
  while ((count = ::read(errors.readEnd, chunk, sizeof chunk)) > 0) {
    end.standardError.append(chunk, static_cast<std::size_t>(count));
  }
  ::waitpid(child, &end.status, 0);
  return end;
}

void NothingToSetUp() {}
void MainThatIsNeverReached(std::span<const std::u16string>) {
  static_cast<void>(::write(STDERR_FILENO, "<main ran>", 10));
}

struct ReportCase {
  const char* name;
  SetUpFunction setUp;
  MainFunction main;
  std::string report;  // everything on standard error, byte for byte
};

void PrintTo(const ReportCase& entry, std::ostream* out) { *out << entry.name; }

class UnhandledErrorReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(UnhandledErrorReport, WritesTheExactBytesAndAbortsWithoutExitProcessing) {
  const ChildEnd end = RunMainInChild(GetParam().setUp, GetParam().main);
  EXPECT_EQ(end.standardError, GetParam().report);
  // Asserted first, because WTERMSIG means nothing for a status from a normal exit.
  ASSERT_TRUE(WIFSIGNALED(end.status));
  EXPECT_EQ(WTERMSIG(end.status), SIGABRT);
}

// The expected reports have no line terminator. A NUL cuts the message at that point, and the byte
// 0xFF becomes EF BF BD while valid UTF-8 passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Errors, UnhandledErrorReport,
    testing::Values(
        ReportCase{"FromMain", NothingToSetUp,
                   [](std::span<const std::u16string>) { throw std::runtime_error("disk full"); },
                   "Unhandled Exception: std::runtime_error: disk full"},
        ReportCase{"FromSetUpBeforeMain", [] { throw std::logic_error("no vault"); },
                   MainThatIsNeverReached, "Unhandled Exception: std::logic_error: no vault"},
        ReportCase{
            "MessageCutAtNul", NothingToSetUp,
            [](std::span<const std::u16string>) { throw std::runtime_error("before\0after"s); },
            "Unhandled Exception: std::runtime_error: before"},
        ReportCase{
            "MessageInUtf8", NothingToSetUp,
            [](std::span<const std::u16string>) { throw std::runtime_error("caf\xC3\xA9 \xFF!"); },
            "Unhandled Exception: std::runtime_error: caf\xC3\xA9 \xEF\xBF\xBD!"},
        ReportCase{"NotAStandardException", NothingToSetUp,
                   [](std::span<const std::u16string>) { throw 42; },
                   "Unhandled Exception: The exception had no message"}),
    [](const testing::TestParamInfo<ReportCase>& entry) { return std::string(entry.param.name); });

}  // namespace
}  // namespace codevault::posix_entry
