// The console on POSIX: standard input and standard output of the process, whatever they
// are (a terminal, a pipe, a file). Text goes out and comes in as UTF-8.
#include <unistd.h>

#include <chrono>
#include <string>

#include "console/console.hpp"
#include "console/file_descriptor_posix.hpp"
#include "console/input_buffer.hpp"
#include "console/key_wait_terminal_posix.hpp"
#include "text/utf8.hpp"

namespace codevault::console {

namespace {

// Long enough for the rest of a key's escape sequence to arrive, even over a slow remote
// link; short enough to go unnoticed.
constexpr std::chrono::milliseconds KeySequenceQuietTime{30};

// One buffer for the line read and the key wait: bytes read ahead by one are pending
// input for the other.
InputBuffer& StandardInput() {
  static FileDescriptorSource source(STDIN_FILENO);
  static InputBuffer buffer(source);
  return buffer;
}

}  // namespace

void Write(std::u16string_view text) {
  // A failed write is dropped: nothing can be done about it here.
  static_cast<void>(WriteAll(STDOUT_FILENO, text::EncodeUtf8(text)));
}

void WriteLine(std::u16string_view text) {
  std::string line = text::EncodeUtf8(text);
  line += "\r\n";  // in the same write, so the line never reaches the console in pieces
  if (const std::error_code error = WriteAll(STDOUT_FILENO, line)) {
    throw std::system_error(error, "write standard output");
  }
}

std::optional<std::u16string> ReadLine() {
  const std::optional<std::string> line = StandardInput().ReadLine();
  if (!line) {
    return std::nullopt;
  }
  return text::DecodeUtf8(*line);
}

void WaitForKey() {
  InputBuffer& input = StandardInput();
  if (::isatty(STDIN_FILENO) == 0) {
    // Piped or redirected input: one byte is the key, and the end of the input ends the
    // wait as well, so a scripted run never hangs here.
    static_cast<void>(input.TakeByte());
    return;
  }
  const KeyWaitTerminalMode keyWaitMode(STDIN_FILENO);
  if (input.TakeByte()) {
    // The rest of that key's bytes (an escape sequence) must not spill into the shell.
    input.DiscardBuffered();
    DrainPendingInput(STDIN_FILENO, KeySequenceQuietTime);
  }
}

}  // namespace codevault::console
