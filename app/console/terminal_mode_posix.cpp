#include "console/terminal_mode_posix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace codevault::console {

namespace {

// Read by the signal handlers, which can reach nothing else. Written only while no handler
// of ours is installed, except the current mode, which a handler reads in one access.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int terminalDescriptor = -1;
termios originalSettings{};
std::array<termios, 2> modeSettings{};
volatile std::sig_atomic_t currentMode = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

std::size_t IndexOf(TerminalMode mode) { return static_cast<std::size_t>(mode); }

termios HiddenSettings(termios settings) {
  // Line mode stays on, so what is typed stays queued as it is; Linux hands a partly typed
  // line over byte by byte once the key wait leaves line mode. ECHONL goes with ECHO: it
  // would still show the Enter of a line typed ahead.
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  return settings;
}

termios KeyByKeySettings(termios settings) {
  // IEXTEN and IXON go too, so that Ctrl+V, Ctrl+O, Ctrl+S and Ctrl+Q arrive as keys
  // rather than being taken by the terminal.
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

// Every change takes effect with TCSANOW, never TCSAFLUSH: keys typed ahead must stay
// pending.
void RestoreOriginalSettings() noexcept {
  ::tcsetattr(terminalDescriptor, TCSANOW, &originalSettings);
}

void ApplyCurrentMode() noexcept {
  ::tcsetattr(terminalDescriptor, TCSANOW, &modeSettings[static_cast<std::size_t>(currentMode)]);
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
  // ... and goes on here when it is continued: back to the mode it was in.
  ::sigaction(signalNumber, &ownAction, nullptr);
  ApplyCurrentMode();
  errno = savedErrno;
}

void SetSettings(int terminal, const termios& settings) {
  if (::tcsetattr(terminal, TCSANOW, &settings) != 0) {
    throw std::system_error(errno, std::system_category(), "set terminal mode");
  }
}

}  // namespace

TerminalModeChange::TerminalModeChange(int terminal, TerminalMode mode) {
  termios settings{};
  if (::tcgetattr(terminal, &settings) != 0) {
    throw std::system_error(errno, std::system_category(), "read terminal mode");
  }
  // Above the standard descriptors, so that it never takes the place of a closed one.
  const int ownDescriptor = ::fcntl(terminal, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (ownDescriptor < 0) {
    throw std::system_error(errno, std::system_category(), "duplicate terminal descriptor");
  }
  terminalDescriptor = ownDescriptor;
  originalSettings = settings;
  modeSettings[IndexOf(TerminalMode::Hidden)] = HiddenSettings(settings);
  modeSettings[IndexOf(TerminalMode::KeyByKey)] = KeyByKeySettings(settings);
  currentMode = static_cast<std::sig_atomic_t>(IndexOf(mode));

  InstallSignalHandlers();
  try {
    SetSettings(terminalDescriptor, modeSettings[IndexOf(mode)]);
  } catch (...) {
    RestoreSignalHandlers();
    ::close(terminalDescriptor);
    terminalDescriptor = -1;
    throw;
  }
}

TerminalModeChange::~TerminalModeChange() {
  // The handled signals wait meanwhile: else a stop could bring the mode back after the
  // restore, or a signal could end the process between the two steps with its handler
  // already gone. Once unblocked, they take their course on the restored terminal.
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signalNumber : HandledSignals) {
    sigaddset(&handled, signalNumber);
  }
  sigset_t previousMask;
  ::pthread_sigmask(SIG_BLOCK, &handled, &previousMask);
  RestoreOriginalSettings();
  RestoreSignalHandlers();
  ::close(terminalDescriptor);
  terminalDescriptor = -1;
  ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

void TerminalModeChange::Switch(TerminalMode mode) {
  // Set first: a stop between the two steps then comes back to the new mode.
  currentMode = static_cast<std::sig_atomic_t>(IndexOf(mode));
  SetSettings(terminalDescriptor, modeSettings[IndexOf(mode)]);
}

bool TerminalModeChange::Changes(int descriptor) const noexcept {
  struct stat changed {};
  struct stat other {};
  return ::fstat(terminalDescriptor, &changed) == 0 && ::fstat(descriptor, &other) == 0 &&
         changed.st_dev == other.st_dev && changed.st_ino == other.st_ino;
}

void TerminalModeChange::InstallSignalHandlers() noexcept {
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

void TerminalModeChange::RestoreSignalHandlers() noexcept {
  for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
    if (replaced_[i]) {
      ::sigaction(HandledSignals[i], &previousActions_[i], nullptr);
    }
  }
}

}  // namespace codevault::console
