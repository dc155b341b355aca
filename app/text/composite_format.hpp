#pragma once

#include <string>
#include <string_view>

namespace codevault::text {

// Composite formatting with a single argument, number 0. "{{" and "}}" stand for one
// brace; an item is "{0[,width][:format]}" with optional blanks after the number and
// around the width; a width pads with blanks before the argument (after it when
// negative); the format text has no effect. The argument is inserted verbatim.
// Throws FormatError for any other argument number or a stray brace.
std::u16string FormatComposite(std::u16string_view format, std::u16string_view argument);

}  // namespace codevault::text
