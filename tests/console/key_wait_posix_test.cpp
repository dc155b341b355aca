// The key wait on a terminal: a pseudo-terminal stands in for the user's, its slave side
// on standard input.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "console/console.hpp"
#include "standard_stream_redirect.hpp"

namespace codevault::console {
namespace {

using namespace std::chrono_literals;
using test_support::StandardStreamRedirect;

// The settings as `stty -g` shows them.
bool SameSettings(const termios& left, const termios& right) {
  return left.c_iflag == right.c_iflag && left.c_oflag == right.c_oflag &&
         left.c_cflag == right.c_cflag && left.c_lflag == right.c_lflag &&
         std::memcmp(left.c_cc, right.c_cc, sizeof left.c_cc) == 0;
}

class KeyWaitOnTerminal : public ::testing::Test {
 public:
  KeyWaitOnTerminal() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    ::tcgetattr(slave_, &initialSettings_);
  }
  ~KeyWaitOnTerminal() override {
    ::close(master_);
    ::close(slave_);
  }

  termios Settings() const {
    termios settings{};
    ::tcgetattr(slave_, &settings);
    return settings;
  }

  // True once the terminal is out of line mode, that is, the key wait has begun.
  bool AwaitKeyWaitMode() const {
    for (auto waited = 0ms; waited < 10s; waited += 1ms) {
      if ((Settings().c_lflag & ICANON) == 0) {
        return true;
      }
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  void Type(std::string_view bytes) const {
    static_cast<void>(::write(master_, bytes.data(), bytes.size()));
  }

  // What the terminal has shown, i.e. echoed, so far.
  std::string Shown() const {
    std::string shown;
    pollfd request{master_, POLLIN, 0};
    char chunk[256];
    while (::poll(&request, 1, 0) > 0 && (request.revents & POLLIN) != 0) {
      const ssize_t count = ::read(master_, chunk, sizeof chunk);
      if (count <= 0) break;
      shown.append(chunk, static_cast<std::size_t>(count));
    }
    return shown;
  }

  // The bytes still waiting in the terminal's input queue, that the shell would read next.
  int LeftOver() const {
    termios byteMode = Settings();
    byteMode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    ::tcsetattr(slave_, TCSANOW, &byteMode);
    int count = 0;
    ::ioctl(slave_, FIONREAD, &count);
    ::tcsetattr(slave_, TCSANOW, &initialSettings_);
    return count;
  }

  int master_ = -1;
  int slave_ = -1;
  termios initialSettings_{};
};

// Ends a key wait that the keys under test failed to end, so that the test fails rather
// than hangs.
class Rescue {
 public:
  explicit Rescue(const KeyWaitOnTerminal& terminal)
      : thread_([this, &terminal, finished = finished_.get_future()] {
          if (finished.wait_for(5s) == std::future_status::timeout) {
            needed_ = true;
            terminal.Type("\n");
          }
        }) {}
  Rescue(const Rescue&) = delete;
  Rescue& operator=(const Rescue&) = delete;
  ~Rescue() { Finish(); }

  // True when the rescue had to end the wait.
  bool Finish() {
    if (thread_.joinable()) {
      finished_.set_value();
      thread_.join();
    }
    return needed_;
  }

 private:
  std::promise<void> finished_;
  std::atomic<bool> needed_ = false;
  std::thread thread_;
};

struct KeyCase {
  const char* name;
  std::string first;   // typed once the wait has begun
  std::string second;  // typed a few milliseconds later, as a slow link delivers it
};

void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

class KeyPress : public KeyWaitOnTerminal, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPress, EndsTheWaitTakesTheWholeKeyShowsNothingAndRestoresTheTerminal) {
  const StandardStreamRedirect redirect(STDIN_FILENO, slave_);
  Rescue rescue(*this);
  std::thread user([&] {
    if (AwaitKeyWaitMode()) {
      Type(GetParam().first);
      std::this_thread::sleep_for(5ms);
      Type(GetParam().second);
    }
  });
  WaitForKey();
  user.join();
  ASSERT_FALSE(rescue.Finish()) << "the key did not end the wait";
  EXPECT_TRUE(SameSettings(Settings(), initialSettings_));
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(LeftOver(), 0);
  // Nor is any of the key's bytes left for the next read in the program.
  Type("next\n");
  EXPECT_EQ(ReadLine(), u"next");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPress,
    testing::Values(KeyCase{"Letter", "x", ""}, KeyCase{"Enter", "\r", ""},
                    KeyCase{"ControlS", "\x13", ""}, KeyCase{"ArrowUp", "\x1b[A", ""},
                    KeyCase{"F5", "\x1b[15~", ""}, KeyCase{"ArrowSplitInTransit", "\x1b", "[B"}),
    [](const ::testing::TestParamInfo<KeyCase>& entry) { return std::string(entry.param.name); });

TEST_F(KeyWaitOnTerminal, AKeyTypedAheadEndsTheWaitAtOnce) {
  const StandardStreamRedirect redirect(STDIN_FILENO, slave_);
  Type("k");
  Rescue rescue(*this);  // a flushed key leaves the wait to the rescue
  WaitForKey();
  EXPECT_FALSE(rescue.Finish());
  Shown();
  EXPECT_TRUE(SameSettings(Settings(), initialSettings_));
}

// A child process waits for the key, so that signals can arrive during the wait.
class KeyWaitInChild : public KeyWaitOnTerminal {
 protected:
  pid_t StartWaitingChild() {
    const pid_t child = ::fork();
    if (child == 0) {
      const rlimit noCoreFile{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCoreFile);
      // A group of its own whose parent is in another group of the same session: job
      // control signals then stop it rather than being discarded.
      ::setpgid(0, 0);
      ::dup2(slave_, STDIN_FILENO);
      try {
        WaitForKey();
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    return child;
  }

  static int WaitFor(pid_t child, int options = 0) {
    int status = 0;
    ::waitpid(child, &status, options);
    return status;
  }
};

class SignalDuringKeyWait : public KeyWaitInChild, public ::testing::WithParamInterface<int> {};

TEST_P(SignalDuringKeyWait, RestoresTheTerminalThenEndsAsTheSignalWould) {
  const int signalNumber = GetParam();
  const pid_t child = StartWaitingChild();
  ASSERT_GT(child, 0);
  const bool waiting = AwaitKeyWaitMode();
  ::kill(child, waiting ? signalNumber : SIGKILL);
  const int status = WaitFor(child);
  ASSERT_TRUE(waiting);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signalNumber);
  EXPECT_TRUE(SameSettings(Settings(), initialSettings_));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringKeyWait,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& entry) {
                           return std::string(sigabbrev_np(entry.param));
                         });

TEST_F(KeyWaitInChild, StopRestoresTheTerminalAndContinueResumesTheWait) {
  const pid_t child = StartWaitingChild();
  ASSERT_GT(child, 0);
  if (!AwaitKeyWaitMode()) {
    ::kill(child, SIGKILL);
    WaitFor(child);
    FAIL() << "the wait never began";
  }
  ::kill(child, SIGTSTP);
  const int stopped = WaitFor(child, WUNTRACED);
  EXPECT_TRUE(WIFSTOPPED(stopped));
  EXPECT_TRUE(SameSettings(Settings(), initialSettings_));

  ::kill(child, SIGCONT);
  const bool waitingAgain = AwaitKeyWaitMode();
  Type("x");
  const int ended = WaitFor(child);
  EXPECT_TRUE(waitingAgain);
  ASSERT_TRUE(WIFEXITED(ended));
  EXPECT_EQ(WEXITSTATUS(ended), 0);
  EXPECT_TRUE(SameSettings(Settings(), initialSettings_));
}

}  // namespace
}  // namespace codevault::console
