#pragma once

#include <string>
#include <string_view>

namespace codevault::testing {

// The bytes the program writes for one of its ASCII display texts: in UTF-8 an ASCII
// text's bytes are its units.
inline std::string AsciiBytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit));
  }
  return bytes;
}

}  // namespace codevault::testing
