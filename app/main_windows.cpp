// Process entry on Windows. The program is built for the windowed subsystem, so it starts
// without a console and opens one of its own before anything else runs.
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "entry_windows.hpp"
#include "program.hpp"

namespace {

// A console of the process's own, with the standard streams attached to it. Nothing is
// tested: a program that cannot have a console carries on without one.
struct ConsoleOpener {
  ConsoleOpener() noexcept {
    AllocConsole();
    static_cast<void>(std::freopen("CONIN$", "r", stdin));
    static_cast<void>(std::freopen("CONOUT$", "w", stderr));
    static_cast<void>(std::freopen("CONOUT$", "w", stdout));
  }
};

// The earliest priority a program may use, so the console is there before any other
// static initialiser of ours runs.
__attribute__((init_priority(101))) const ConsoleOpener OpenConsole;

int RunMain(std::span<wchar_t* const> argumentVector) {
  try {
    const std::vector<std::u16string> arguments =
        codevault::windows_entry::ArgumentsAfterProgramName(argumentVector);
    codevault::Program::RunOneTimeSetUp();
    codevault::Program::Main(arguments);
  } catch (...) {
    codevault::windows_entry::ReportUnhandledErrorAndFailFast();
  }
  return 0;
}

}  // namespace

// ProcessEntry: the entry point of a windowed program; its parameters are not needed.
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previousInstance*/,
                    PWSTR /*commandLineTail*/, int /*showMode*/) {
  int count = 0;
  wchar_t** const argumentVector = CommandLineToArgvW(GetCommandLineW(), &count);
  // When the line cannot be split, Main runs with no arguments.
  const std::span<wchar_t* const> arguments =
      argumentVector != nullptr
          ? std::span<wchar_t* const>(argumentVector, static_cast<std::size_t>(count))
          : std::span<wchar_t* const>();
  const int exitStatus = RunMain(arguments);
  LocalFree(argumentVector);
  return exitStatus;
}
