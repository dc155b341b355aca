#pragma once

// Test cases made of texts and bytes, shown readably in test listings and failures.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace codevault::testing {

// The units in quotes after `prefix`: printable ASCII as it stands, every other unit as
// `escape` followed by its value in hex, two digits per byte of the unit.
template <class Unit>
std::string QuotedUnits(std::span<const Unit> units, std::string_view prefix,
                        std::string_view escape) {
  constexpr char hexDigits[] = "0123456789ABCDEF";
  std::string quoted = std::string(prefix) + '"';
  for (const Unit unit : units) {
    const auto value = static_cast<unsigned>(unit);
    if (value >= 0x20 && value < 0x7F && value != '\\' && value != '"') {
      quoted += static_cast<char>(value);
      continue;
    }
    quoted += escape;
    for (int shift = 8 * static_cast<int>(sizeof(Unit)) - 4; shift >= 0; shift -= 4) {
      quoted += hexDigits[(value >> shift) & 0xF];
    }
  }
  return quoted + '"';
}

// u"a\u000Db": a text of UTF-16 units.
inline std::string Quoted(std::u16string_view text) {
  return QuotedUnits(std::span(text.data(), text.size()), "u", "\\u");
}

// "a\x0Db": bytes.
inline std::string Quoted(std::span<const std::uint8_t> bytes) {
  return QuotedUnits(bytes, "", "\\x");
}

inline std::string Quoted(std::string_view bytes) {
  return Quoted(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace codevault::testing
