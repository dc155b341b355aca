// A stand-in for the program whose logic fails at once: it raises the error its argument
// names and hands it to the entry's report, exactly as the entry does. Before that it
// leaves work for an orderly exit, which the report must not do: an exit handler and
// buffered output.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "entry_windows.hpp"

namespace {

void ExitHandler() {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), "exit handler ran", 16, &written, nullptr);
}

[[noreturn]] void Raise(std::string_view kind) {
  if (kind == "runtime") {
    throw std::runtime_error("disk full");
  }
  if (kind == "utf8") {
    throw std::invalid_argument(
        "Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x82\xac");
  }
  if (kind == "empty") {
    throw std::runtime_error("");
  }
  throw 42;  // no description at all
}

}  // namespace

int main(int argc, char** argv) {
  std::atexit(ExitHandler);
  std::fputs("buffered output", stdout);
  try {
    Raise(argc > 1 ? argv[1] : "");
  } catch (...) {
    codevault::windows_entry::ReportUnhandledErrorAndFailFast();
  }
  return 0;
}
