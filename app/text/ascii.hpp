#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace codevault::text {

// What every byte from 0x80 to 0xFF decodes to.
inline constexpr std::u16string_view AsciiReplacementText = u"\uFFFD";

// US-ASCII decoding, byte by byte: 0x00 to 0x7F become the unit of the same value
// (NUL and control characters included), every other byte becomes AsciiReplacementText.
std::u16string DecodeAscii(std::span<const std::uint8_t> bytes);

}  // namespace codevault::text
