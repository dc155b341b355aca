#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's console: standard input and standard output of the process. Texts are
// UTF-16; the implementation converts them to and from the console's encoding. Every
// write has reached the console when the call returns.
namespace codevault::console {

// Writes the text with nothing added. A failed write is dropped.
void Write(std::u16string_view text);

// Writes the text followed by CR LF. Throws std::system_error when the write fails.
void WriteLine(std::u16string_view text);

// Reads one line and returns it without its terminator (CR, LF, or CR LF). Characters
// before the end of input with no terminator form a last line. Gives no line when the
// input has ended and when reading fails.
std::optional<std::u16string> ReadLine();

// Waits for one key press and drops it, with every byte the key sends; nothing is echoed.
// Input that is already pending, typed ahead or read ahead by ReadLine, counts: it is not
// flushed. When standard input is no console (a pipe, a file), one byte is taken and the
// end of the input ends the wait as well. Throws std::system_error when the console input
// cannot be read.
void WaitForKey();

}  // namespace codevault::console
