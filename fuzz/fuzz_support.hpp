#pragma once

// What the fuzz targets share: a way to fail loudly, the mapping of fuzz bytes to UTF-16
// text, and the check on the text parsers' format errors.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "text/format_error.hpp"

namespace codevault::fuzz {

// Ends the run so that libFuzzer keeps the input; unlike assert it survives NDEBUG.
inline void Require(bool condition, const char* what) {
  if (!condition) {
    static_cast<void>(std::fprintf(stderr, "fuzz check failed: %s\n", what));
    std::abort();
  }
}

// Every byte is the unit of the same value, so that ASCII syntax is easy to reach, except
// 0xFF, which takes the next two bytes (little-endian) as one unit of any value: surrogates
// and units whose low byte looks like ASCII must be reachable too.
inline constexpr std::uint8_t WideUnitEscape = 0xFF;

inline std::u16string BytesToUnits(std::span<const std::uint8_t> bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == WideUnitEscape && i + 2 < bytes.size()) {
      units.push_back(static_cast<char16_t>(bytes[i + 1] | (bytes[i + 2] << 8)));
      i += 2;
    } else {
      units.push_back(bytes[i]);
    }
  }
  return units;
}

// The result of `operation`, or none where it raised FormatError. The error's message must
// be one fixed text whatever the defect: no part of the input may show in it.
template <class Operation>
auto UnlessFormatError(Operation operation) -> std::optional<decltype(operation())> {
  try {
    return operation();
  } catch (const text::FormatError& error) {
    static const std::string firstMessage = error.what();
    Require(firstMessage == error.what(), "the format error's message varies");
    return std::nullopt;
  }
}

}  // namespace codevault::fuzz
