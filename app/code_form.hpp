#pragma once

#include <string_view>

namespace codevault {

// Whether a typed line has the form of a code: exactly `length` UTF-16 units, each a
// Unicode decimal digit (category Nd). Stops at the first unit that is not.
bool HasCodeForm(std::u16string_view code, std::size_t length);

}  // namespace codevault
