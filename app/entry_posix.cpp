#include "entry_posix.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "error_report.hpp"
#include "text/utf8.hpp"

namespace codevault::posix_entry {

namespace {

// Straight to the descriptor: nothing may sit in a buffer when the process ends at once.
// The outcome is ignored; there is nowhere left to report it.
void WriteToStandardError(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t count = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return;
    }
  }
}

}  // namespace

std::vector<std::u16string> ArgumentsAfterProgramName(std::span<char* const> argumentVector) {
  std::vector<std::u16string> arguments;
  if (argumentVector.empty()) {
    return arguments;
  }
  arguments.reserve(argumentVector.size() - 1);
  for (const char* argument : argumentVector.subspan(1)) {
    arguments.push_back(text::DecodeUtf8(argument));
  }
  return arguments;
}

void ReportUnhandledErrorAndAbort() noexcept {
  WriteUnhandledErrorReport(std::current_exception(), &WriteToStandardError);
  std::abort();
}

int RunMain(std::span<char* const> argumentVector, SetUpFunction setUp,
            MainFunction main) noexcept {
  try {
    const std::vector<std::u16string> arguments = ArgumentsAfterProgramName(argumentVector);
    setUp();
    main(arguments);
  } catch (...) {
    ReportUnhandledErrorAndAbort();
  }
  return 0;
}

}  // namespace codevault::posix_entry
