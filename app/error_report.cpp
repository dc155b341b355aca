/*
 * Turns an error that escaped the program into a UTF-8 report and hands it, one text at a time, to
 * a writer the caller supplies. DescribeUnhandledError rethrows the pointer to reach a
 * std::exception and joins its readable type name with its message. It yields none when the error
 * is of another type or when building the text throws. WriteUnhandledErrorReport then writes the
 * prefix, followed by that description or a fixed text.
 */
#include "error_report.hpp"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "text/utf8.hpp"

namespace codevault {

namespace {

std::string ReadableTypeName(const std::type_info& type) {
#if defined(__GNUG__)
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free releases it. A nonzero status means
  // demangling failed, and the raw name from type.name() is returned instead.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status == 0 && demangled) {
    return demangled.get();
  }
#endif
  return type.name();
}

// Round trip through UTF-16 so that whatever bytes the message holds, valid UTF-8 leaves.
std::string AsValidUtf8(std::string_view bytes) {
  return text::EncodeUtf8(text::DecodeUtf8(bytes));
}

}  // namespace

std::optional<std::string> DescribeUnhandledError(const std::exception_ptr& error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    try {
      const char* message = caught.what();
      std::string description = ReadableTypeName(typeid(caught));
      if (message != nullptr) {
        description += ": ";
        description += AsValidUtf8(message);  // a C string ends at its first NUL
      }
      return description;
    } catch (...) {
      return std::nullopt;
    }
  } catch (...) {
    return std::nullopt;
  }
}

void WriteUnhandledErrorReport(const std::exception_ptr& error, ReportWriter write) noexcept {
  write(UnhandledErrorPrefix);
  const auto description = DescribeUnhandledError(error);
  write(description ? std::string_view(*description) : NoErrorMessageText);
}

}  // namespace codevault
