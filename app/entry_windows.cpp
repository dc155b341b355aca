#include "entry_windows.hpp"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <exception>
#include <string_view>

#include "error_report.hpp"

namespace codevault::windows_entry {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

// The fail-fast request of Windows 8 and later: interrupt 0x29 with the code in ECX. The
// process ends at once, with no exit processing, and the platform records the code.
// Our compiler's headers have no intrinsic for it.
[[noreturn]] void FailFast(unsigned int code) noexcept {
  asm volatile("int $0x29" : : "c"(code) : "memory");
  // Not reached where fail-fast exists; elsewhere still end at once.
  TerminateProcess(GetCurrentProcess(), code);
  __builtin_unreachable();
}

std::u16string CopyUnits(const wchar_t* argument) {
  const std::wstring_view units(argument, std::wcslen(argument));
  std::u16string text(units.size(), u'\0');
  std::transform(units.begin(), units.end(), text.begin(),
                 [](wchar_t unit) { return static_cast<char16_t>(unit); });
  return text;
}

// Straight to the handle: nothing may sit in a buffer when the process ends at once.
void WriteToStandardError(std::string_view bytes) noexcept {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

std::vector<std::u16string> ArgumentsAfterProgramName(std::span<wchar_t* const> argumentVector) {
  std::vector<std::u16string> arguments;
  if (argumentVector.empty()) {
    return arguments;
  }
  arguments.reserve(argumentVector.size() - 1);
  for (const wchar_t* argument : argumentVector.subspan(1)) {
    arguments.push_back(CopyUnits(argument));
  }
  return arguments;
}

void ReportUnhandledErrorAndFailFast() noexcept {
  WriteUnhandledErrorReport(std::current_exception(), &WriteToStandardError);
  FailFast(FAST_FAIL_FATAL_APP_EXIT);
}

}  // namespace codevault::windows_entry
