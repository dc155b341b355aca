#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_settings.hpp"

// Runs of the built program as a user or a script would start it. Every wait has a time
// limit, and a program still running when its run object goes is killed: a test never
// hangs on it.
namespace codevault::e2e {

// The time limit of every single wait: the key derivation alone takes about a second, and
// far longer under the sanitizers.
inline constexpr std::chrono::seconds WaitLimit{120};

// The program on a pseudo-terminal of its own, as its controlling terminal, standard
// input, output and error. The test holds the other side, and a second descriptor of the
// terminal itself to look at its settings and its input queue.
class TerminalRun {
 public:
  explicit TerminalRun(const std::string& program);
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;
  ~TerminalRun();

  // The terminal's settings before the program started.
  const termios& InitialSettings() const { return initialSettings_; }
  termios Settings() const;

  // Everything the terminal has shown so far: the program's output and the echo.
  const std::string& Transcript() const { return transcript_; }

  // Reads the program's output until the transcript ends with the given bytes.
  bool AwaitTranscriptEnding(std::string_view ending);
  // True once the terminal is out of line mode, as the key wait sets it.
  bool AwaitKeyWaitMode() const;
  // True once the terminal is in line mode without echo, as the program leaves it from the
  // line read to the key wait; false when that has not come within the limit.
  bool AwaitTypingHidden(std::chrono::milliseconds limit) const;

  void Type(std::string_view keys) const;
  void Signal(int signalNumber) const;

  // The wait status once the program has ended, or none when it has not within the limit.
  std::optional<int> AwaitExit(std::chrono::milliseconds limit = WaitLimit);

  // Bytes typed but never read, which the shell would get next.
  int LeftOverInput() const;

  // The most memory the running program has held at once (its peak resident set), in KiB;
  // none once it has ended or where the system does not tell.
  std::optional<long> PeakResidentKiB() const;

 private:
  void ReadOutput(std::chrono::milliseconds limit);

  int master_ = -1;
  int terminal_ = -1;
  pid_t child_ = -1;
  std::optional<int> status_;
  termios initialSettings_{};
  std::string transcript_;
};

using testing::SameSettings;

}  // namespace codevault::e2e
