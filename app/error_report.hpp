#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace codevault {

inline constexpr std::string_view UnhandledErrorPrefix = "Unhandled Exception: ";
inline constexpr std::string_view NoErrorMessageText = "The exception had no message";

// The full description of an error that escaped the program, as UTF-8: the error's type
// and its message ("std::runtime_error: disk full"). The message is cut at its first NUL
// and invalid UTF-8 in it becomes U+FFFD. None when the error is not a std::exception or
// describing it fails.
std::optional<std::string> DescribeUnhandledError(const std::exception_ptr& error) noexcept;

// Writes the report of an error that escaped the program, each text by one call of
// `write`: UnhandledErrorPrefix, then the description or NoErrorMessageText. No line
// break follows.
using ReportWriter = void (*)(std::string_view bytes) noexcept;
void WriteUnhandledErrorReport(const std::exception_ptr& error, ReportWriter write) noexcept;

}  // namespace codevault
