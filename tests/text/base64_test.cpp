#include "text/base64.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "parser_test_support.hpp"
#include "support/quoted_text.hpp"
#include "text/format_error.hpp"

namespace codevault::text {
namespace {

using namespace std::string_view_literals;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct DecodeCase {
  std::u16string_view text;
  std::string_view bytes;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << testing::Quoted(c.text) << " gives " << testing::Quoted(c.bytes);
}

class DecodeBase64Valid : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeBase64Valid, GivesTheExpectedBytes) {
  EXPECT_EQ(DecodeBase64(GetParam().text), Bytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Rfc4648Vectors, DecodeBase64Valid,
                         ::testing::Values(DecodeCase{u""sv, ""sv}, DecodeCase{u"Zg=="sv, "f"sv},
                                           DecodeCase{u"Zm8="sv, "fo"sv},
                                           DecodeCase{u"Zm9v"sv, "foo"sv},
                                           DecodeCase{u"Zm9vYg=="sv, "foob"sv},
                                           DecodeCase{u"Zm9vYmE="sv, "fooba"sv},
                                           DecodeCase{u"Zm9vYmFy"sv, "foobar"sv}));

INSTANTIATE_TEST_SUITE_P(BlanksAnywhere, DecodeBase64Valid,
                         ::testing::Values(DecodeCase{u" \t\r\n"sv, ""sv},
                                           DecodeCase{u" Zm9vYmFy"sv, "foobar"sv},
                                           DecodeCase{u"Zm9vYmFy\r\n"sv, "foobar"sv},
                                           DecodeCase{u"Z m\t9\rv\nY m F y"sv, "foobar"sv},
                                           DecodeCase{u"Zm9vYg= ="sv, "foob"sv},
                                           DecodeCase{u"Zm9vYg==\n"sv, "foob"sv},
                                           DecodeCase{u"Zm9v\r\n\r\nYmE=\t"sv, "fooba"sv}));

// The bits of a padded quantum after its last whole byte are ignored, even when not zero.
INSTANTIATE_TEST_SUITE_P(NonZeroPadBits, DecodeBase64Valid,
                         ::testing::Values(DecodeCase{u"Zh=="sv, "f"sv},
                                           DecodeCase{u"Zv=="sv, "f"sv},
                                           DecodeCase{u"Zm9="sv, "fo"sv},
                                           DecodeCase{u"Zm/="sv, "fo"sv}));

// Reference text from Python: base64.b64encode(bytes(range(256))); covers the whole alphabet.
TEST(DecodeBase64, DecodesEveryByteValue) {
  constexpr std::u16string_view encoded =
      u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BB"
      u"QkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKD"
      u"hIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TF"
      u"xsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
  std::vector<std::uint8_t> expected(256);
  for (unsigned i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(DecodeBase64(encoded), expected);
}

class DecodeBase64Invalid : public ::testing::TestWithParam<std::u16string_view> {};

TEST_P(DecodeBase64Invalid, ThrowsFormatError) {
  EXPECT_THROW(DecodeBase64(GetParam()), FormatError);
}

INSTANTIATE_TEST_SUITE_P(IncompleteQuantum, DecodeBase64Invalid,
                         ::testing::Values(u"Z"sv, u"Zg"sv, u"Zm9"sv, u"Zm9vY"sv, u"Zg="sv,
                                           u"Zm9vYg"sv, u"Z m 9"sv));

INSTANTIATE_TEST_SUITE_P(MisplacedPadding, DecodeBase64Invalid,
                         ::testing::Values(u"="sv, u"=="sv, u"===="sv, u"Z==="sv, u"Zg==="sv,
                                           u"Zm9v="sv, u"Zm9v===="sv, u"Zg=a"sv, u"Zg==Zg=="sv,
                                           u"Z=g="sv, u"=Zm9"sv, u"Zm9vYg==\nZm9v"sv));

INSTANTIATE_TEST_SUITE_P(
    OutsideTheAlphabet, DecodeBase64Invalid,
    ::testing::Values(u"Zm-v"sv, u"Zm_v"sv,            // URL-safe alphabet
                      u"Zm9v!AAA"sv, u"Zm.v"sv,        // punctuation
                      u"Zm\0v"sv, u"Zm\fv"sv,          // NUL, form feed
                      u"Zm\vv"sv, u"Zm9v\u00A0"sv,     // vertical tab, no-break space
                      u"Zm9\u00E9"sv, u"Zm9\uFF21"sv,  // letters beyond ASCII
                      // Units whose low byte is valid Base64, a blank or '=': a decoder that
                      // looks at bytes instead of units would take them.
                      u"Zm9\u0141"sv, u"Zm9v\u0120"sv, u"Zm8\u013D"sv, u"Zm9\u2B2F"sv,
                      u"\xD800Zm9v"sv, u"Zm9v\xDFFF"sv));

// Any UTF-16 text either decodes or raises FormatError; run under the sanitizers this also
// shows that no input reads or writes out of bounds. Units are drawn mostly from the alphabet
// so that many inputs get deep into the decoder.
TEST(DecodeBase64, AnyTextDecodesOrRaisesFormatError) {
  constexpr std::u16string_view likely = u"AZaz09+/= \t\r\n-_";
  std::mt19937 random(20240501);
  int decoded = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::u16string text = RandomText(random, 13, likely, 8);
    try {
      DecodeBase64(text);
      ++decoded;
    } catch (const FormatError&) {
    }
  }
  EXPECT_GT(decoded, 100);  // the inputs did reach the success path
}

TEST(DecodeBase64, ErrorMessageIsFixedAndDoesNotEchoTheInput) {
  const std::string first = FormatErrorMessage([] { DecodeBase64(u"SECRETxx!"); });
  const std::string second = FormatErrorMessage([] { DecodeBase64(u"Zg="); });
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.find("SECRET"), std::string::npos);
}

}  // namespace
}  // namespace codevault::text
