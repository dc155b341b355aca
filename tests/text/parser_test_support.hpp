#pragma once

// What the tests of the text parsers share: random texts made mostly of a parser's own
// syntax, and the message of the FormatError an operation raises.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "text/format_error.hpp"

namespace codevault::text {

// A text of fewer than `lengthLimit` units; about one unit in `anyUnitOneIn` takes any
// value, the others come from `likely`, so that many texts get deep into the parser.
inline std::u16string RandomText(std::mt19937& random, std::size_t lengthLimit,
                                 std::u16string_view likely, unsigned anyUnitOneIn) {
  std::u16string text(random() % lengthLimit, u'\0');
  for (char16_t& unit : text) {
    unit = random() % anyUnitOneIn == 0 ? static_cast<char16_t>(random())
                                        : likely[random() % likely.size()];
  }
  return text;
}

// The message of the FormatError that `operation` raises; empty when it raises none.
template <class Operation>
std::string FormatErrorMessage(Operation operation) {
  try {
    operation();
  } catch (const FormatError& error) {
    return error.what();
  }
  return {};
}

}  // namespace codevault::text
