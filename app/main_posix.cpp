// Process entry on POSIX terminals.
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "error_report.hpp"
#include "program.hpp"
#include "text/utf8.hpp"

namespace {

void WriteToStandardError(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

[[noreturn]] void ReportUnhandledErrorAndAbort() noexcept {
  WriteToStandardError(codevault::UnhandledErrorPrefix);
  const auto description = codevault::DescribeUnhandledError(std::current_exception());
  WriteToStandardError(description ? *description : codevault::NoErrorMessageText);
  std::abort();
}

int RunMain(std::span<char* const> argumentVector) {
  try {
    std::vector<std::u16string> arguments;
    // The first element is the program's own name; a vector without one has no arguments.
    const auto afterName = argumentVector.empty() ? argumentVector : argumentVector.subspan(1);
    for (const char* argument : afterName) {
      arguments.push_back(codevault::text::DecodeUtf8(argument));
    }
    codevault::Program::RunOneTimeSetUp();
    codevault::Program::Main(arguments);
  } catch (...) {
    ReportUnhandledErrorAndAbort();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunMain(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
}
