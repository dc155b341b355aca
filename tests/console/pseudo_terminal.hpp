#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <string_view>
#include <thread>

#include "support/terminal_settings.hpp"

// A pseudo-terminal that stands in for the user's: the tests put its terminal side on
// standard input, type on the other side and read there what the terminal shows.
namespace codevault::console::test_support {

using namespace std::chrono_literals;

using codevault::testing::SameSettings;

constexpr tcflag_t EchoFlags = ECHO | ECHONL;

// What the program makes of the settings while it derives the key: the same, but nothing
// typed is shown.
inline termios WithTypingHidden(termios settings) {
  settings.c_lflag &= ~EchoFlags;
  return settings;
}

class PseudoTerminal {
 public:
  PseudoTerminal() {
    if (::openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) {
      master_ = terminal_ = -1;
      return;
    }
    ::tcgetattr(terminal_, &initialSettings_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
    if (terminal_ >= 0) ::close(terminal_);
  }

  bool IsOpen() const { return master_ >= 0; }
  // The side a program reads from, as its standard input.
  int Terminal() const { return terminal_; }

  // The settings before the code under test ran.
  const termios& InitialSettings() const { return initialSettings_; }
  // Starts from other echo settings than a new terminal has.
  void SetInitialEcho(tcflag_t echoFlags) {
    initialSettings_.c_lflag = (initialSettings_.c_lflag & ~EchoFlags) | echoFlags;
    ::tcsetattr(terminal_, TCSANOW, &initialSettings_);
  }

  termios Settings() const {
    termios settings{};
    ::tcgetattr(terminal_, &settings);
    return settings;
  }

  // True once the settings pass the test, false when they do not within the limit.
  template <typename Test>
  bool AwaitSettings(Test test, std::chrono::milliseconds limit = 10s) const {
    for (auto waited = 0ms; waited < limit; waited += 1ms) {
      if (test(Settings())) {
        return true;
      }
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // Line mode without echo: the line has been read and typing is hidden.
  bool AwaitTypingHidden() const {
    return AwaitSettings([](const termios& settings) {
      return (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) == 0;
    });
  }
  bool AwaitTypingShown() const {
    return AwaitSettings([](const termios& settings) { return (settings.c_lflag & ECHO) != 0; });
  }
  // Out of line mode: the key wait has begun.
  bool AwaitKeyWaitMode() const {
    return AwaitSettings([](const termios& settings) { return (settings.c_lflag & ICANON) == 0; });
  }

  void Type(std::string_view bytes) const {
    static_cast<void>(::write(master_, bytes.data(), bytes.size()));
  }

  // What the terminal has shown, i.e. echoed, since the last call. The terminal passes
  // its echo on a moment after it takes the key, so a short quiet time ends the reading.
  std::string Shown() const {
    std::string shown;
    pollfd request{master_, POLLIN, 0};
    char chunk[256];
    while (::poll(&request, 1, 20) > 0 && (request.revents & POLLIN) != 0) {
      const ssize_t count = ::read(master_, chunk, sizeof chunk);
      if (count <= 0) break;
      shown.append(chunk, static_cast<std::size_t>(count));
    }
    return shown;
  }

  // The bytes still waiting in the terminal's input queue, that the shell would read next.
  int LeftOver() const {
    // In line mode only whole lines count as readable: look at the queue byte by byte.
    const termios settings = Settings();
    termios byteMode = settings;
    byteMode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    ::tcsetattr(terminal_, TCSANOW, &byteMode);
    int count = 0;
    ::ioctl(terminal_, FIONREAD, &count);
    ::tcsetattr(terminal_, TCSANOW, &settings);
    return count;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
  termios initialSettings_{};
};

// Ends a read on the terminal that the keys under test failed to end, so that the test
// fails rather than hangs.
class Rescue {
 public:
  explicit Rescue(const PseudoTerminal& terminal)
      : thread_([this, &terminal, finished = finished_.get_future()] {
          if (finished.wait_for(5s) == std::future_status::timeout) {
            needed_ = true;
            terminal.Type("\n");
          }
        }) {}
  Rescue(const Rescue&) = delete;
  Rescue& operator=(const Rescue&) = delete;
  ~Rescue() { Finish(); }

  // True when the rescue had to end the read.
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

}  // namespace codevault::console::test_support
