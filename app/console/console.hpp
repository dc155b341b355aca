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
// before the end of the input with no terminator form a last line. Gives no line when the
// input has ended and when reading fails.
//
// On a console the line is typed as usual, shown and editable. From the moment the read
// returns, with a line or without, the console shows nothing that is typed until the key
// wait ends, so nothing appears between the typed line and the program's next output; what
// is typed meanwhile stays pending for the key wait. A further ReadLine shows typing again
// for its own line.
std::optional<std::u16string> ReadLine();

// Waits for one key press and drops it, with every byte the key sends; nothing of it is
// shown. Input that is already pending, typed ahead or read ahead by ReadLine, counts: it
// is not flushed, and a key typed since the line read ends the wait at once. When standard
// input is no console (a pipe, a file), one byte is taken and the end of the input ends
// the wait as well. Throws std::system_error when the console input cannot be read.
//
// When the call returns or throws, the console is as it was before the line read: typing
// is shown again. On POSIX that holds too when a signal ends or stops the process between
// the line read and the end of the wait, and when the process aborts there.
void WaitForKey();

}  // namespace codevault::console
