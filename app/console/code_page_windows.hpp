#pragma once

#include <string>
#include <string_view>

// Conversions between the program's UTF-16 texts and the bytes of a Windows code page.
namespace codevault::console {

// The bytes of the text in the code page. Characters the code page cannot show become
// its default character; unpaired surrogates in UTF-8 become U+FFFD.
std::string EncodeForCodePage(std::u16string_view text, unsigned int codePage);

// The text of bytes in the code page. Bytes that form no character become U+FFFD or the
// code page's own replacement.
std::u16string DecodeFromCodePage(std::string_view bytes, unsigned int codePage);

// The code pages of the process's console, or the ANSI code page when it has none.
unsigned int ConsoleOutputCodePage();
unsigned int ConsoleInputCodePage();

}  // namespace codevault::console
