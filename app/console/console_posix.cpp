// The console on POSIX: standard input and standard output of the process, whatever they
// are (a terminal, a pipe, a file). Text goes out and comes in as UTF-8.
#include <unistd.h>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "console/console.hpp"
#include "console/file_descriptor_posix.hpp"
#include "console/input_buffer.hpp"
#include "console/terminal_mode_posix.hpp"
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

// How the terminal on standard input is changed from the end of the line read to the end
// of the key wait: typing is hidden during the key derivation, so that a key pressed then
// neither shows up amid the dialogue nor is lost (it stays queued and ends the key wait).
// None while the terminal is as the user had it, and always with input from a pipe or a
// file. A change still in place when the process exits is undone as statics go.
std::optional<TerminalModeChange>& TerminalChange() {
  static std::optional<TerminalModeChange> change;
  return change;
}

void HideTyping() noexcept {
  if (::isatty(STDIN_FILENO) == 0) {
    return;
  }
  try {
    TerminalChange().emplace(STDIN_FILENO, TerminalMode::Hidden);
  } catch (const std::exception&) {
    // Typing stays visible. The key wait changes the terminal again and reports there
    // what goes wrong.
  }
}

// Puts the terminal back as the user had it when the key wait ends, by whatever way.
class TerminalChangeEnd {
 public:
  TerminalChangeEnd() = default;
  TerminalChangeEnd(const TerminalChangeEnd&) = delete;
  TerminalChangeEnd& operator=(const TerminalChangeEnd&) = delete;
  TerminalChangeEnd(TerminalChangeEnd&&) = delete;
  TerminalChangeEnd& operator=(TerminalChangeEnd&&) = delete;
  ~TerminalChangeEnd() { TerminalChange().reset(); }
};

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
  // The line itself is typed as the user expects: shown, and with line editing.
  TerminalChange().reset();
  const std::optional<std::string> line = StandardInput().ReadLine();
  HideTyping();
  if (!line) {
    return std::nullopt;
  }
  return text::DecodeUtf8(*line);
}

void WaitForKey() {
  InputBuffer& input = StandardInput();
  std::optional<TerminalModeChange>& change = TerminalChange();
  const TerminalChangeEnd changeEnd;
  if (change && !change->Changes(STDIN_FILENO)) {
    // Standard input no longer stands for the terminal that the line read changed (tests
    // move it from one pseudo-terminal to the next): put that one back before this one
    // is changed, as only one change can be in place at a time.
    change.reset();
  }
  if (::isatty(STDIN_FILENO) == 0) {
    // Piped or redirected input: one byte is the key, and the end of the input ends the
    // wait as well, so a scripted run never hangs here.
    static_cast<void>(input.TakeByte());
    return;
  }
  if (change) {
    change->Switch(TerminalMode::KeyByKey);
  } else {
    change.emplace(STDIN_FILENO, TerminalMode::KeyByKey);
  }
  if (input.TakeByte()) {
    // The rest of that key's bytes (an escape sequence) must not spill into the shell.
    input.DiscardBuffered();
    DrainPendingInput(STDIN_FILENO, KeySequenceQuietTime);
  }
}

}  // namespace codevault::console
