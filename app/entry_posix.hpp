#pragma once

#include <span>
#include <string>
#include <vector>

// The parts of the POSIX process entry that tests reach without starting the program.
namespace codevault::posix_entry {

// The texts Main receives: every element of the argument vector after the program's own
// name, decoded from UTF-8 (an invalid sequence becomes U+FFFD). An empty vector gives no
// texts.
std::vector<std::u16string> ArgumentsAfterProgramName(std::span<char* const> argumentVector);

// Reports the error in flight on standard error, unbuffered and without a line break:
// "Unhandled Exception: " and its description, or a fixed text when it has none. Then
// ends the process at once with abort(), with no exit processing. Call only from inside a
// catch handler.
[[noreturn]] void ReportUnhandledErrorAndAbort() noexcept;

using SetUpFunction = void (*)();
using MainFunction = void (*)(std::span<const std::u16string> arguments);

// Builds Main's arguments, runs the set-up, then Main, and returns exit status 0. An error
// that escapes any of the three is reported and ends the process.
int RunMain(std::span<char* const> argumentVector, SetUpFunction setUp, MainFunction main) noexcept;

}  // namespace codevault::posix_entry
