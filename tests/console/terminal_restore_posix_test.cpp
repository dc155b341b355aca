// How the terminal is left when a signal or an abort comes between the line read and the
// end of the key wait. A child process reads the line and waits, so that the test can
// signal it in either phase: while typing is hidden during the key derivation, and in the
// key wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>

#include "console/console.hpp"
#include "entry_posix.hpp"
#include "pseudo_terminal.hpp"
#include "standard_stream_redirect.hpp"

namespace codevault::console {
namespace {

using namespace std::chrono_literals;
using test_support::Pipe;
using test_support::PseudoTerminal;
using test_support::SameSettings;

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

// A child process, killed and reaped should the test end before it does.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<void()>& body) : id_(::fork()) {
    if (id_ != 0) {
      return;
    }
    const rlimit noCoreFile{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCoreFile);
    // Whatever the test run inherited (SIGHUP ignored under nohup, say), each signal
    // starts with its default action.
    for (const int signalNumber : EndingSignals) {
      std::signal(signalNumber, SIG_DFL);
    }
    std::signal(SIGTSTP, SIG_DFL);
    // A group of its own whose parent is in another group of the same session: job
    // control signals then stop it rather than being discarded.
    ::setpgid(0, 0);
    try {
      body();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (id_ > 0 && !ended_) {
      ::kill(id_, SIGKILL);
      ::waitpid(id_, nullptr, 0);
    }
  }

  bool Started() const { return id_ > 0; }
  void Signal(int signalNumber) const { ::kill(id_, signalNumber); }

  // The wait status once the child has ended, or none when it has not within the limit.
  std::optional<int> AwaitEnd() { return AwaitChange(0); }
  // The same, but a stop counts too.
  std::optional<int> AwaitStop() { return AwaitChange(WUNTRACED); }

 private:
  std::optional<int> AwaitChange(int options) {
    for (auto waited = 0ms; waited < 10s; waited += 1ms) {
      int status = 0;
      if (::waitpid(id_, &status, options | WNOHANG) == id_) {
        ended_ = WIFEXITED(status) || WIFSIGNALED(status);
        return status;
      }
      std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
  }

  pid_t id_;
  bool ended_ = false;
};

// The two phases between the line read and the end of the key wait.
enum class Phase { TypingHidden, KeyWait };

std::string NameOf(Phase phase) {
  return phase == Phase::TypingHidden ? "TypingHidden" : "KeyWait";
}

void PrintTo(Phase phase, std::ostream* out) { *out << NameOf(phase); }

class LineReadInChild : public ::testing::Test {
 protected:
  // A child with the terminal on standard input that reads a line, stays in the phase of
  // the key derivation until released, then waits for a key and exits with status 0.
  void StartDialogue() {
    terminal_.Type("604817\r");
    child_.emplace([this] {
      ::dup2(terminal_.Terminal(), STDIN_FILENO);
      static_cast<void>(ReadLine());
      char byte = 0;
      while (::read(release_.readEnd, &byte, 1) < 0 && errno == EINTR) {
      }
      WaitForKey();
    });
  }

  void Release() const { static_cast<void>(::write(release_.writeEnd, "r", 1)); }

  // True once the child is in the phase.
  bool Reach(Phase phase) const {
    if (!terminal_.AwaitTypingHidden()) {
      return false;
    }
    if (phase == Phase::KeyWait) {
      Release();
      return terminal_.AwaitKeyWaitMode();
    }
    return true;
  }

  PseudoTerminal terminal_;
  Pipe release_;
  std::optional<ChildProcess> child_;
};

class SignalAfterTheLine : public LineReadInChild,
                           public ::testing::WithParamInterface<std::tuple<Phase, int>> {};

TEST_P(SignalAfterTheLine, RestoresTheTerminalThenEndsAsTheSignalWould) {
  const auto [phase, signalNumber] = GetParam();
  StartDialogue();
  ASSERT_TRUE(child_->Started());
  ASSERT_TRUE(Reach(phase));
  child_->Signal(signalNumber);
  const std::optional<int> status = child_->AwaitEnd();
  ASSERT_TRUE(status) << "still running";
  ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
  EXPECT_EQ(WTERMSIG(*status), signalNumber);
  EXPECT_TRUE(SameSettings(terminal_.Settings(), terminal_.InitialSettings()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAfterTheLine,
                         ::testing::Combine(::testing::Values(Phase::TypingHidden, Phase::KeyWait),
                                            ::testing::ValuesIn(EndingSignals)),
                         [](const ::testing::TestParamInfo<std::tuple<Phase, int>>& entry) {
                           return NameOf(std::get<0>(entry.param)) +
                                  sigabbrev_np(std::get<1>(entry.param));
                         });

class StopAfterTheLine : public LineReadInChild, public ::testing::WithParamInterface<Phase> {};

TEST_P(StopAfterTheLine, RestoresTheTerminalWhileStoppedAndContinueResumesThePhase) {
  StartDialogue();
  ASSERT_TRUE(child_->Started());
  ASSERT_TRUE(Reach(GetParam()));
  const termios phaseSettings = terminal_.Settings();

  child_->Signal(SIGTSTP);
  const std::optional<int> stopped = child_->AwaitStop();
  ASSERT_TRUE(stopped && WIFSTOPPED(*stopped)) << stopped.value_or(-1);
  EXPECT_TRUE(SameSettings(terminal_.Settings(), terminal_.InitialSettings()));

  child_->Signal(SIGCONT);
  EXPECT_TRUE(terminal_.AwaitSettings([&](const termios& settings) {
    return SameSettings(settings, phaseSettings);
  })) << "the phase's settings did not come back";
  // Typed in the phase, the key is not shown and ends the wait.
  terminal_.Type("x");
  Release();
  const std::optional<int> ended = child_->AwaitEnd();
  ASSERT_TRUE(ended) << "still running";
  EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << *ended;
  EXPECT_TRUE(SameSettings(terminal_.Settings(), terminal_.InitialSettings()));
  EXPECT_EQ(terminal_.Shown(), "604817\r\n");
}

INSTANTIATE_TEST_SUITE_P(Phases, StopAfterTheLine,
                         ::testing::Values(Phase::TypingHidden, Phase::KeyWait),
                         [](const ::testing::TestParamInfo<Phase>& entry) {
                           return NameOf(entry.param);
                         });

// An error after the line (standard output gone when the result is written, say) goes to
// the error report, which aborts at once without exit processing.
TEST_F(LineReadInChild, AnErrorReportAfterTheLineRestoresTheTerminalAndStillAborts) {
  terminal_.Type("604817\r");
  child_.emplace([this] {
    ::dup2(terminal_.Terminal(), STDIN_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDERR_FILENO);  // the report is not under test here
    char name[] = "codevault";
    char* const vector[] = {name};
    posix_entry::RunMain(
        vector, [] {},
        [](std::span<const std::u16string>) {
          static_cast<void>(ReadLine());
          throw std::runtime_error("standard output gone");
        });
  });
  ASSERT_TRUE(child_->Started());
  const std::optional<int> status = child_->AwaitEnd();
  ASSERT_TRUE(status) << "still running";
  ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
  EXPECT_EQ(WTERMSIG(*status), SIGABRT);
  EXPECT_TRUE(SameSettings(terminal_.Settings(), terminal_.InitialSettings()));
}

}  // namespace
}  // namespace codevault::console
