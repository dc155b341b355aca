#pragma once

// What every fuzz target shares: a way to fail loudly and the mapping of fuzz bytes to
// UTF-16 text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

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

}  // namespace codevault::fuzz
