#pragma once

#include <span>
#include <string>
#include <vector>

// The parts of the Windows process entry that tests reach without starting the program.
namespace codevault::windows_entry {

// The texts Main receives from the platform's argument vector: every element after the
// program's own name, its UTF-16 units copied unchanged up to its terminating NUL. An
// empty vector gives no texts.
std::vector<std::u16string> ArgumentsAfterProgramName(std::span<wchar_t* const> argumentVector);

// Reports the error in flight on the standard-error handle, unbuffered and without a line
// break: "Unhandled Exception: " and its description, or a fixed text when it has none.
// Then ends the process at once by fail-fast with code 7 (fatal application exit). Call
// only from inside a catch handler.
[[noreturn]] void ReportUnhandledErrorAndFailFast() noexcept;

}  // namespace codevault::windows_entry
