/*
 * Tests DecodeAscii, which turns each byte into one UTF-16 unit: bytes below 0x80 keep their value
 * and each byte from 0x80 up becomes AsciiReplacementText. Single bytes are checked over every
 * value, then mixed sequences check that order and count hold.
 */
#include "text/ascii.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/quoted_text.hpp"

namespace codevault::text {
namespace {

TEST(DecodeAscii, MapsEveryByteBelow0x80ToTheSameUnit) {
  std::vector<std::uint8_t> bytes;
  std::u16string expected;
  // All 128 ASCII values in one input, so the expected text is the same sequence widened to 16-bit
  // units.
  for (unsigned value = 0; value < 0x80; ++value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    expected.push_back(static_cast<char16_t>(value));
  }
  EXPECT_EQ(DecodeAscii(bytes), expected);
}

TEST(DecodeAscii, ReplacesEveryByteFrom0x80UpWithTheFixedText) {
  // Each high byte is decoded alone, and the failure message names its value.
  for (unsigned value = 0x80; value <= 0xFF; ++value) {
    const std::uint8_t byte[] = {static_cast<std::uint8_t>(value)};
    EXPECT_EQ(DecodeAscii(byte), AsciiReplacementText) << "byte " << value;
  }
  EXPECT_EQ(AsciiReplacementText, u"\uFFFD");
}

struct AsciiCase {
  std::vector<std::uint8_t> bytes;
  std::u16string text;
};

// Shows each case readably in test listings and failures, with non-printable units escaped in hex.
void PrintTo(const AsciiCase& c, std::ostream* out) {
  *out << testing::Quoted(c.bytes) << " gives " << testing::Quoted(c.text);
}

class DecodeAsciiMixed : public ::testing::TestWithParam<AsciiCase> {};

TEST_P(DecodeAsciiMixed, KeepsOrderAndLength) {
  EXPECT_EQ(DecodeAscii(GetParam().bytes), GetParam().text);
}

// Each high byte here yields one replacement unit, so the output always has as many units as the
// input has bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeAsciiMixed,
    ::testing::Values(AsciiCase{{}, u""},
                      // NUL does not end the text.
                      AsciiCase{{'a', 0x00, 'b'}, std::u16string(u"a\0b", 3)},
                      // UTF-8 of U+00E9 gives two replacements, not the letter.
                      AsciiCase{{'x', 0xC3, 0xA9, 'y'}, u"x\uFFFD\uFFFDy"},
                      AsciiCase{{0x80, 0x7F, 0xFF}, u"\uFFFD\u007F\uFFFD"},
                      AsciiCase{{'\r', '\n', '\t'}, u"\r\n\t"}));

}  // namespace
}  // namespace codevault::text
