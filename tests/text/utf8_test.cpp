#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace codevault::text {
namespace {

using namespace std::string_view_literals;

// Byte values from the Unicode Standard's tables and RFC 3629; the replacement choices were
// confirmed with Python's bytes.decode("utf-8", "replace").
struct Utf8Case {
  std::u16string_view text;
  std::string_view bytes;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  char buffer[8];
  for (const char16_t unit : c.text) {
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
    *os << buffer;
  }
  *os << "<->";
  for (const char byte : c.bytes) {
    std::snprintf(buffer, sizeof buffer, " %02X",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    *os << buffer;
  }
}

class EncodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(EncodeUtf8Test, GivesTheExpectedBytes) {
  EXPECT_EQ(EncodeUtf8(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    WellFormed, EncodeUtf8Test,
    testing::Values(Utf8Case{u""sv, ""sv}, Utf8Case{u"123456"sv, "123456"sv},
                    Utf8Case{u"a\0b"sv, "a\0b"sv},                          // NUL passes
                    Utf8Case{u"\u007F\u0080"sv, "\x7F\xC2\x80"sv},          // 1/2-byte edge
                    Utf8Case{u"\u07FF\u0800"sv, "\xDF\xBF\xE0\xA0\x80"sv},  // 2/3-byte edge
                    Utf8Case{u"\u0660\uFF10"sv, "\xD9\xA0\xEF\xBC\x90"sv},  // digits
                    Utf8Case{u"\uD7FF\uE000\uFFFF"sv, "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"sv},
                    Utf8Case{u"\U00010000"sv, "\xF0\x90\x80\x80"sv},    // D800 DC00
                    Utf8Case{u"\U0001D7CE"sv, "\xF0\x9D\x9F\x8E"sv},    // D835 DFCE
                    Utf8Case{u"\U0010FFFF"sv, "\xF4\x8F\xBF\xBF"sv}));  // DBFF DFFF

INSTANTIATE_TEST_SUITE_P(
    UnpairedSurrogates, EncodeUtf8Test,
    testing::Values(Utf8Case{u"\xDC00"sv, "\xEF\xBF\xBD"sv},                    // lone low
                    Utf8Case{u"a\xD800"sv, "a\xEF\xBF\xBD"sv},                  // high at the end
                    Utf8Case{u"\xD800Z"sv, "\xEF\xBF\xBDZ"sv},                  // high, then ASCII
                    Utf8Case{u"\xDBFF\xD800\xDC00"sv,                           // the second high
                             "\xEF\xBF\xBD\xF0\x90\x80\x80"sv},                 // still pairs
                    Utf8Case{u"\xDC00\xD800"sv, "\xEF\xBF\xBD\xEF\xBF\xBD"sv},  // reversed pair
                    Utf8Case{u"\xD800\xD800"sv, "\xEF\xBF\xBD\xEF\xBF\xBD"sv}));

class DecodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, GivesTheExpectedUnits) {
  EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    WellFormed, DecodeUtf8Test,
    testing::Values(Utf8Case{u""sv, ""sv}, Utf8Case{u"a\0b"sv, "a\0b"sv},
                    Utf8Case{u"\u00E9\u0800\uFFFF"sv, "\xC3\xA9\xE0\xA0\x80\xEF\xBF\xBF"sv},
                    Utf8Case{u"\uD7FF\uE000"sv, "\xED\x9F\xBF\xEE\x80\x80"sv},
                    Utf8Case{u"\U00010000\U0001D7CE\U0010FFFF"sv,
                             "\xF0\x90\x80\x80\xF0\x9D\x9F\x8E\xF4\x8F\xBF\xBF"sv}));

INSTANTIATE_TEST_SUITE_P(
    MaximalSubparts, DecodeUtf8Test,
    testing::Values(Utf8Case{u"\uFFFD"sv, "\x80"sv},                      // stray continuation
                    Utf8Case{u"\uFFFD\uFFFD"sv, "\xBF\xBF"sv},            // one each
                    Utf8Case{u"\uFFFD\uFFFD"sv, "\xFE\xFF"sv},            // never lead bytes
                    Utf8Case{u"\uFFFD\uFFFD"sv, "\xC0\xAF"sv},            // overlong, 2 bytes
                    Utf8Case{u"\uFFFD\uFFFD\uFFFD"sv, "\xE0\x80\xAF"sv},  // overlong, 3 bytes
                    Utf8Case{u"\uFFFD\uFFFD\uFFFD\uFFFD"sv,
                             "\xF0\x80\x80\xAF"sv},                       // overlong, 4 bytes
                    Utf8Case{u"\uFFFD\uFFFD\uFFFD"sv, "\xED\xA0\x80"sv},  // surrogate D800
                    Utf8Case{u"\uFFFD\uFFFD\uFFFD"sv, "\xED\xBF\xBF"sv},  // surrogate DFFF
                    Utf8Case{u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, "\xF4\x90\x80\x80"sv},  // U+110000
                    Utf8Case{u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, "\xF5\x80\x80\x80"sv},  // lead above F4
                    Utf8Case{u"\uFFFD"sv, "\xE2\x82"sv},            // truncated at the end
                    Utf8Case{u"\uFFFD"sv, "\xF0\x9F\x98"sv},        // truncated at the end
                    Utf8Case{u"\uFFFDZ"sv, "\xF0\x9F\x98Z"sv},      // cut by ASCII
                    Utf8Case{u"\uFFFD\u00E9"sv, "\xE2\xC3\xA9"sv},  // cut by a new lead
                    // The example of the Unicode Standard's chapter 3 (U+FFFD substitution).
                    Utf8Case{u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"sv,
                             "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"sv}));

// Every Unicode scalar value, encoded and decoded again, comes back unchanged.
TEST(Utf8RoundTrip, KeepsEveryScalarValue) {
  std::u16string all;
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    if (codePoint < 0x10000) {
      all.push_back(static_cast<char16_t>(codePoint));
    } else {
      all.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    }
  }
  const std::string bytes = EncodeUtf8(all);
  // 128 one-byte, 1,920 two-byte, 61,440 three-byte (no surrogates), 1,048,576 four-byte forms.
  EXPECT_EQ(bytes.size(), 128u + 1920u * 2 + 61440u * 3 + 1048576u * 4);
  EXPECT_EQ(DecodeUtf8(bytes), all);
}

}  // namespace
}  // namespace codevault::text
