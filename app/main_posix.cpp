// Process entry on POSIX terminals. The program runs in the terminal it was started from,
// so there is no console to open.
#include <csignal>
#include <cstddef>
#include <span>

#include "entry_posix.hpp"
#include "program.hpp"

int main(int argc, char** argv) {
  // A reader that has gone away must show up as a failed write (EPIPE) that the program
  // reports, not end the process silently.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  return codevault::posix_entry::RunMain(
      std::span<char* const>(argv, static_cast<std::size_t>(argc)),
      &codevault::Program::RunOneTimeSetUp, &codevault::Program::Main);
}
