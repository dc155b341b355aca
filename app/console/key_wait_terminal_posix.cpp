#include "console/key_wait_terminal_posix.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace codevault::console {

namespace {

// Read by the signal handlers; written only while no handler of ours is installed.
// A signal handler can reach nothing else.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int terminalDescriptor = -1;
termios originalSettings{};
termios keyWaitSettings{};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void RestoreOriginalSettings() noexcept {
  ::tcsetattr(terminalDescriptor, TCSANOW, &originalSettings);
}

// Installed with SA_RESETHAND: the default action is back in place when this runs, and the
// signal stays blocked until the handler returns, so the raised signal then ends the
// process the way it would have without us.
void RestoreTerminalAndResend(int signalNumber) {
  const int savedErrno = errno;
  RestoreOriginalSettings();
  static_cast<void>(::raise(signalNumber));
  errno = savedErrno;
}

void RestoreTerminalAndStop(int signalNumber) {
  const int savedErrno = errno;
  RestoreOriginalSettings();

  struct sigaction ownAction {};
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signalNumber, &defaultAction, &ownAction);
  static_cast<void>(::raise(signalNumber));
  sigset_t justThisSignal;
  sigemptyset(&justThisSignal);
  sigaddset(&justThisSignal, signalNumber);
  // The process stops here, as soon as the signal is no longer blocked ...
  ::sigprocmask(SIG_UNBLOCK, &justThisSignal, nullptr);
  // ... and goes on here when it is continued: back to the key wait.
  ::sigaction(signalNumber, &ownAction, nullptr);
  ::tcsetattr(terminalDescriptor, TCSANOW, &keyWaitSettings);
  errno = savedErrno;
}

void SetSettings(int terminal, const termios& settings) {
  if (::tcsetattr(terminal, TCSANOW, &settings) != 0) {
    throw std::system_error(errno, std::system_category(), "set terminal mode");
  }
}

}  // namespace

KeyWaitTerminalMode::KeyWaitTerminalMode(int terminal) {
  termios settings{};
  if (::tcgetattr(terminal, &settings) != 0) {
    throw std::system_error(errno, std::system_category(), "read terminal mode");
  }
  terminalDescriptor = terminal;
  originalSettings = settings;
  // Byte by byte, unseen. IEXTEN and IXON go too, so that Ctrl+V, Ctrl+O, Ctrl+S and
  // Ctrl+Q arrive as keys rather than being taken by the terminal.
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  keyWaitSettings = settings;

  InstallSignalHandlers();
  try {
    // TCSANOW, not TCSAFLUSH: keys typed ahead must stay pending.
    SetSettings(terminal, keyWaitSettings);
  } catch (...) {
    RestoreSignalHandlers();
    throw;
  }
}

KeyWaitTerminalMode::~KeyWaitTerminalMode() {
  RestoreOriginalSettings();
  RestoreSignalHandlers();
}

void KeyWaitTerminalMode::InstallSignalHandlers() noexcept {
  for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
    const int signalNumber = HandledSignals[i];
    struct sigaction previous {};
    ::sigaction(signalNumber, nullptr, &previous);
    // A signal that was ignored (as SIGHUP under nohup) stays ignored.
    replaced_[i] = previous.sa_handler != SIG_IGN;
    if (!replaced_[i]) {
      continue;
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (signalNumber == SIGTSTP) {
      action.sa_handler = RestoreTerminalAndStop;
      action.sa_flags = SA_RESTART;
    } else {
      action.sa_handler = RestoreTerminalAndResend;
      action.sa_flags = SA_RESETHAND;
    }
    ::sigaction(signalNumber, &action, &previousActions_[i]);
  }
}

void KeyWaitTerminalMode::RestoreSignalHandlers() noexcept {
  for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
    if (replaced_[i]) {
      ::sigaction(HandledSignals[i], &previousActions_[i], nullptr);
    }
  }
}

}  // namespace codevault::console
