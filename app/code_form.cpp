/*
 * Checks that a typed line is exactly the given number of decimal digits.
 */
#include "code_form.hpp"

#include <algorithm>

#include "text/decimal_digit.hpp"

namespace codevault {

bool HasCodeForm(std::u16string_view code, std::size_t length) {
  return code.size() == length && std::all_of(code.begin(), code.end(), text::IsDecimalDigit);
}

}  // namespace codevault
