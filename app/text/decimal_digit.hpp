#pragma once

#include <string_view>

namespace codevault::text {

// Whether one UTF-16 unit, read as a code point, has Unicode general category Nd.
// Below U+0100 that is exactly '0' to '9'; surrogate units never are.
bool IsDecimalDigit(char16_t unit);

// The Unicode version of the character data behind IsDecimalDigit, such as "15.0.0".
std::string_view DecimalDigitUnicodeVersion();

}  // namespace codevault::text
