#pragma once

#include <termios.h>

#include <array>
#include <csignal>

namespace codevault::console {

// Puts a terminal into the mode of the key wait for as long as the object lives: input
// byte by byte as keys go down (no line editing) and no echo. Ctrl+C and the other
// signal keys keep working.
//
// The terminal is shared with the shell that started us, so its settings are put back on
// every way out: when the object goes, and when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends
// the process during the wait (the handler restores, then the signal takes its default
// course). On SIGTSTP (Ctrl+Z) the settings are restored while the process is stopped and
// the key wait's mode comes back when it continues. Pending input is not flushed: what
// was typed ahead counts as the key.
//
// Only one object may live at a time; the signal handlers find the settings in
// process-wide state.
class KeyWaitTerminalMode {
 public:
  // Throws std::system_error when the terminal's settings cannot be read or changed.
  explicit KeyWaitTerminalMode(int terminal);
  KeyWaitTerminalMode(const KeyWaitTerminalMode&) = delete;
  KeyWaitTerminalMode& operator=(const KeyWaitTerminalMode&) = delete;
  KeyWaitTerminalMode(KeyWaitTerminalMode&&) = delete;
  KeyWaitTerminalMode& operator=(KeyWaitTerminalMode&&) = delete;
  ~KeyWaitTerminalMode();

 private:
  static constexpr std::array<int, 5> HandledSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

  void InstallSignalHandlers() noexcept;
  void RestoreSignalHandlers() noexcept;

  std::array<struct sigaction, HandledSignals.size()> previousActions_{};
  std::array<bool, HandledSignals.size()> replaced_{};
};

}  // namespace codevault::console
