// The console on Windows: the standard streams that the entry attached to the program's
// own console, in the console's code pages.
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

#include "console/code_page_windows.hpp"
#include "console/console.hpp"
#include "console/handle_read_windows.hpp"
#include "console/input_buffer.hpp"
#include "console/key_press_windows.hpp"

namespace codevault::console {

namespace {

// Console reads are kept well below the sizes that old console hosts refuse.
constexpr std::size_t ReadChunkSize = 4096;

// One buffer for the line read and the key wait on redirected input: bytes read ahead by
// one are pending input for the other.
InputBuffer& StandardInput() {
  static StandardInputSource source;
  static InputBuffer buffer(source, ReadChunkSize);
  return buffer;
}

// Straight to the handle, past the C library's buffer and its newline translation, so
// every byte is on the console when this returns and CR LF is written once.
bool TryWriteBytes(std::string_view bytes) {
  const HANDLE output = HandleOf(stdout);
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

void Write(std::u16string_view text) {
  try {
    static_cast<void>(TryWriteBytes(EncodeForCodePage(text, ConsoleOutputCodePage())));
  } catch (const std::runtime_error&) {
    // A prompt that cannot be shown is no reason to stop the dialogue.
  }
}

void WriteLine(std::u16string_view text) {
  std::u16string line(text);
  line += u"\r\n";  // in the same write, so the line never reaches the console in pieces
  if (!TryWriteBytes(EncodeForCodePage(line, ConsoleOutputCodePage()))) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "write standard output");
  }
}

std::optional<std::u16string> ReadLine() {
  // CR and LF are single bytes in every code page a console can use, so the line is
  // split before it is decoded.
  const std::optional<std::string> line = StandardInput().ReadLine();
  if (!line) {
    return std::nullopt;
  }
  return DecodeFromCodePage(*line, ConsoleInputCodePage());
}

void WaitForKey() {
  const HANDLE input = HandleOf(stdin);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) {
    // Redirected input: one byte is the key, and the end of the input ends the wait as
    // well, so a scripted run never hangs here.
    static_cast<void>(StandardInput().TakeByte());
    return;
  }
  // Raw console events: nothing is echoed, and the key is consumed.
  for (;;) {
    INPUT_RECORD event{};
    DWORD count = 0;
    if (!ReadConsoleInputW(input, &event, 1, &count)) {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                              "read console input");
    }
    if (count == 1 && EndsKeyWait(event)) {
      return;
    }
  }
}

}  // namespace codevault::console
