#include "program_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace codevault::e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int ExecFailedStatus = 127;

// Descriptors 0 to 2 must be taken before any pipe is made, or a pipe could land on one of
// them and be lost to the child's standard streams (a run with no standard input).
[[maybe_unused]] const bool standardDescriptorsTaken = [] {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) < 0) {
      ::open("/dev/null", O_RDWR);
    }
  }
  return true;
}();

[[noreturn]] void Execute(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> vector;
  vector.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    vector.push_back(const_cast<char*>(argument.c_str()));
  }
  vector.push_back(nullptr);
  ::execv(program.c_str(), vector.data());
  ::_exit(ExecFailedStatus);
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Appends what the descriptor holds; false at its end or on an error.
bool ReadInto(int descriptor, std::string& bytes) {
  std::array<char, 4096> chunk{};
  const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
  if (count < 0 && errno == EINTR) {
    return true;
  }
  if (count <= 0) {
    return false;
  }
  bytes.append(chunk.data(), static_cast<std::size_t>(count));
  return true;
}

void KillAndReap(pid_t child) {
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
}

}  // namespace

TerminalRun::TerminalRun(const std::string& program) {
  if (::openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) {
    return;
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(terminal_, F_SETFD, FD_CLOEXEC);
  ::tcgetattr(terminal_, &initialSettings_);
  child_ = ::fork();
  if (child_ == 0) {
    // A session of its own with the terminal as its controlling terminal, so that Ctrl+C
    // typed there reaches it as it would from a shell.
    const int terminal = ::dup(terminal_);
    if (terminal < 0 || ::login_tty(terminal) != 0) {
      ::_exit(ExecFailedStatus);
    }
    Execute(program, {});
  }
}

TerminalRun::~TerminalRun() {
  if (child_ > 0 && !status_) {
    KillAndReap(child_);
  }
  if (master_ >= 0) ::close(master_);
  if (terminal_ >= 0) ::close(terminal_);
}

termios TerminalRun::Settings() const {
  termios settings{};
  ::tcgetattr(terminal_, &settings);
  return settings;
}

void TerminalRun::ReadOutput(std::chrono::milliseconds limit) {
  pollfd request{master_, POLLIN, 0};
  if (::poll(&request, 1, static_cast<int>(limit.count())) > 0 && (request.revents & POLLIN)) {
    ReadInto(master_, transcript_);
  }
}

bool TerminalRun::AwaitTranscriptEnding(std::string_view ending) {
  const auto deadline = Clock::now() + WaitLimit;
  while (!std::string_view(transcript_).ends_with(ending)) {
    if (Clock::now() >= deadline || master_ < 0) {
      return false;
    }
    ReadOutput(std::chrono::milliseconds(std::min(MillisecondsLeft(deadline), 100)));
  }
  return true;
}

bool TerminalRun::AwaitKeyWaitMode() const {
  const auto deadline = Clock::now() + WaitLimit;
  while ((Settings().c_lflag & ICANON) != 0) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

bool TerminalRun::AwaitTypingHidden(std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const tcflag_t flags = Settings().c_lflag;
    if ((flags & ICANON) != 0 && (flags & ECHO) == 0) {
      return true;
    }
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
}

void TerminalRun::Type(std::string_view keys) const {
  static_cast<void>(::write(master_, keys.data(), keys.size()));
}

void TerminalRun::Signal(int signalNumber) const {
  if (child_ > 0 && !status_) {
    ::kill(child_, signalNumber);
  }
}

std::optional<int> TerminalRun::AwaitExit(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (child_ > 0 && !status_) {
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      status_ = status;
      break;
    }
    if (Clock::now() >= deadline) {
      break;
    }
    ReadOutput(std::chrono::milliseconds(std::min(MillisecondsLeft(deadline), 10)));
  }
  // What the program wrote last; the test's own descriptor of the terminal keeps the
  // other side open, so this meets no end of file.
  while (status_) {
    const std::size_t before = transcript_.size();
    ReadOutput(0ms);
    if (transcript_.size() == before) break;
  }
  return status_;
}

int TerminalRun::LeftOverInput() const {
  // In line mode only whole lines count as readable: look at the queue byte by byte.
  termios byteMode = Settings();
  byteMode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  ::tcsetattr(terminal_, TCSANOW, &byteMode);
  int count = 0;
  ::ioctl(terminal_, FIONREAD, &count);
  return count;
}

std::optional<long> TerminalRun::PeakResidentKiB() const {
  if (child_ <= 0 || status_) {
    return std::nullopt;
  }
  std::ifstream status("/proc/" + std::to_string(child_) + "/status");
  const std::string label = "VmHWM:";
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(label)) {
      std::istringstream fields(line.substr(label.size()));
      long kib = 0;
      std::string unit;
      if (fields >> kib >> unit && unit == "kB") {
        return kib;
      }
    }
  }
  return std::nullopt;
}

}  // namespace codevault::e2e
