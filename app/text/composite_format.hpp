#pragma once

#include <string>
#include <string_view>

namespace codevault::text {

// Composite formatting with a single argument, number 0.
//
// Text outside braces is copied; "{{" and "}}" stand for one brace. An item is
//   '{' index [blanks] [',' [blanks] ['-'] width [blanks]] [':' format-text] '}'
// where index and width are ASCII digits and blanks are spaces (U+0020).
// - The index must have the value 0; leading zeros are allowed ("{00}" is argument 0).
// - A width larger than the argument pads it with spaces before it, or after it when the
//   width carries '-'. Widths above 1,000,000 are rejected, so that a malformed format
//   cannot make one item claim unbounded memory.
// - The format text has no effect. It ends at the first '}' that is not doubled; inside it
//   "{{" and "}}" stand for braces and a lone '{' is an error.
// - The argument is inserted verbatim: braces in it are never read as format syntax.
//
// Throws FormatError (one fixed message) for any other index, a stray or unclosed brace, a
// missing number or anything else inside an item. The whole result is built before it is
// returned, so a bad format yields no partial output.
std::u16string FormatComposite(std::u16string_view format, std::u16string_view argument);

}  // namespace codevault::text
