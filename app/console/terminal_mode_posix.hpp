#pragma once

#include <array>
#include <csignal>

namespace codevault::console {

// How the terminal takes what is typed while the program reads no line.
enum class TerminalMode {
  // Line editing as usual, but nothing typed is shown; it stays queued for a later read.
  Hidden,
  // Byte by byte as keys go down, with no line editing, and nothing shown.
  KeyByKey,
};

// Puts a terminal into one of the modes above for as long as the object lives. Ctrl+C and
// the other signal keys keep working in both.
//
// The terminal is shared with the shell that started us, so the settings it had when the
// object was made are put back on every way out: when the object goes, and when SIGINT,
// SIGTERM, SIGHUP, SIGQUIT or SIGABRT (the abort after an error report) ends the process
// (the handler restores, then the signal takes its default course). On SIGTSTP (Ctrl+Z)
// the settings are restored while the process is stopped, and the current mode comes back
// when it continues. Pending input is never flushed: what was typed ahead stays to be read.
//
// The object works on a descriptor of its own for the terminal, so that it restores the
// terminal it changed even when the descriptor it was given has since been closed or made
// to stand for another file. Only one object may live at a time: the signal handlers find
// the settings in process-wide state.
class TerminalModeChange {
 public:
  // Throws std::system_error when the terminal's settings cannot be read or changed.
  TerminalModeChange(int terminal, TerminalMode mode);
  TerminalModeChange(const TerminalModeChange&) = delete;
  TerminalModeChange& operator=(const TerminalModeChange&) = delete;
  TerminalModeChange(TerminalModeChange&&) = delete;
  TerminalModeChange& operator=(TerminalModeChange&&) = delete;
  ~TerminalModeChange();

  // Throws std::system_error when the terminal's settings cannot be changed.
  void Switch(TerminalMode mode);

  // True when the descriptor stands for the terminal that this object changed.
  [[nodiscard]] bool Changes(int descriptor) const noexcept;

 private:
  static constexpr std::array<int, 6> HandledSignals{SIGINT,  SIGTERM, SIGHUP,
                                                     SIGQUIT, SIGABRT, SIGTSTP};

  void InstallSignalHandlers() noexcept;
  void RestoreSignalHandlers() noexcept;

  std::array<struct sigaction, HandledSignals.size()> previousActions_{};
  std::array<bool, HandledSignals.size()> replaced_{};
};

}  // namespace codevault::console
