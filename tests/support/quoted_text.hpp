#pragma once

// Test cases made of texts and bytes, shown readably in test listings and failures.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace codevault::testing {

// A text in quotes: printable ASCII as it stands, every other unit as \uXXXX.
inline std::string Quoted(std::u16string_view text) {
  std::string quoted = "u\"";
  for (const char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F && unit != u'\\' && unit != u'"') {
      quoted += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
      quoted += escape;
    }
  }
  return quoted + "\"";
}

// Bytes in quotes: printable ASCII as it stands, every other byte as \xNN.
inline std::string Quoted(std::span<const std::uint8_t> bytes) {
  std::string quoted = "\"";
  for (const std::uint8_t byte : bytes) {
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      quoted += static_cast<char>(byte);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
      quoted += escape;
    }
  }
  return quoted + "\"";
}

inline std::string Quoted(std::string_view bytes) {
  return Quoted(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace codevault::testing
