/*
 * Decodes bytes one to one into UTF-16 units; every byte from 0x80 up becomes the replacement text
 * instead.
 */
#include "text/ascii.hpp"

namespace codevault::text {

std::u16string DecodeAscii(std::span<const std::uint8_t> bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      text.push_back(static_cast<char16_t>(byte));
    } else {
      text.append(AsciiReplacementText);
    }
  }
  return text;
}

}  // namespace codevault::text
