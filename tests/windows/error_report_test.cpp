// The entry's report of an escaping error, seen from outside the failing process.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>
#include <thread>

#include "read_to_end.hpp"

namespace {

// Exit code and the complete bytes of both output pipes of one probe run.
struct ProcessOutcome {
  DWORD exitCode = 0;
  std::string standardOutput;
  std::string standardError;
};

// Owns one handle and closes it once. Out gives the handle's address to APIs that fill it in.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  void Close() {
    if (handle_ != nullptr) {
      CloseHandle(handle_);
      // Resetting to null stops the destructor from closing the handle a second time.
      handle_ = nullptr;
    }
  }
  HANDLE* Out() { return &handle_; }
  [[nodiscard]] HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

using codevault::testing::ReadToEnd;

std::wstring ProbePath() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
  // Places report_probe.exe in this test's own directory. The +1 keeps the trailing separator, and
  // if no separator is found npos + 1 wraps to 0, leaving just the file name.
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"report_probe.exe";
}

ProcessOutcome RunProbe(const std::wstring& argument) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(outRead.Out(), outWrite.Out(), &inheritable, 0) ||
      !CreatePipe(errRead.Out(), errWrite.Out(), &inheritable, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  // Only the write ends are passed to the child, and the read ends stay with this process.
  SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead.Get(), HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite.Get();
  startup.hStdError = errWrite.Get();
  // lpCommandLine is the whole line, so it starts with a program name before the argument.
  std::wstring commandLine = L"report_probe.exe " + argument;
  PROCESS_INFORMATION process{};
  // Handle inheritance must be on for the child to get the pipe write ends.
  if (!CreateProcessW(ProbePath().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    throw std::runtime_error("CreateProcessW failed");
  }
  const Handle processHandle(process.hProcess);
  const Handle threadHandle(process.hThread);
  outWrite.Close();
  // Closing this process's write ends lets ReadToEnd see the end of input once the child exits.
  // Without this, the reads would never finish.
  errWrite.Close();

  ProcessOutcome outcome;
  // Standard output is drained on another thread while standard error is read here. That way
  // neither pipe can fill up and stall the child.
  std::thread outReader([&] { outcome.standardOutput = ReadToEnd(outRead.Get()); });
  outcome.standardError = ReadToEnd(errRead.Get());
  outReader.join();
  // The exit code is read only after the process has ended.
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &outcome.exitCode);
  return outcome;
}

// What fail-fast leaves as exit code: the process did not exit, it was stopped.
constexpr DWORD FailFastExitCode = 0xC0000409;  // STATUS_STACK_BUFFER_OVERRUN

struct ReportCase {
  const char* name;
  const wchar_t* argument;
  std::string standardError;
};

void PrintTo(const ReportCase& entry, std::ostream* out) { *out << entry.name; }

class ErrorReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReportTest, WritesExactlyTheReportThenStopsAtOnce) {
  const ProcessOutcome outcome = RunProbe(GetParam().argument);

  // No line break, nothing after the description, and no exit handler or buffer flush.
  EXPECT_EQ(outcome.standardError, GetParam().standardError);
  // Empty standard output shows that buffered output was never flushed before the process stopped.
  EXPECT_EQ(outcome.standardOutput, "");
  EXPECT_EQ(outcome.exitCode, FailFastExitCode);
}

// The argument chooses what the probe throws. A message is reported after the exception type and
// ": ", UTF-8 bytes are passed through as they are, and an exception without a message gets the
// fixed text.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorReportTest,
    ::testing::Values(
        ReportCase{"Described", L"runtime", "Unhandled Exception: std::runtime_error: disk full"},
        ReportCase{"Utf8Description", L"utf8",
                   "Unhandled Exception: std::invalid_argument: Gr\xc3\xbc\xc3\x9f"
                   "e \xe2\x82\xac"},
        ReportCase{"EmptyMessage", L"empty", "Unhandled Exception: std::runtime_error: "},
        ReportCase{"NoDescription", L"other", "Unhandled Exception: The exception had no message"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
