/*
 * Tests FormatComposite, which fills a format with a single argument. Doubled braces are escapes,
 * and an item has the form {0[,width][:text]}. The width pads with spaces, on the left when
 * positive and on the right when negative, and never cuts the argument. The text after a colon is
 * read and then dropped. Valid cases are table-driven through FormatCompositeValid and invalid
 * ones through FormatCompositeInvalid. A seeded random run built on RandomText checks that every
 * input either formats or throws FormatError, and a last test checks that the error message never
 * echoes the format.
 */
#include "text/composite_format.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "parser_test_support.hpp"
#include "support/quoted_text.hpp"
#include "text/format_error.hpp"

namespace codevault::text {
namespace {

using namespace std::string_view_literals;

// The views point at string literals with static storage, so each case outlives the instantiation
// that holds it; the sv suffix keeps embedded NULs inside the length.
struct FormatCase {
  std::u16string_view format;
  std::u16string_view argument;
  std::u16string_view expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing
// parameter in quoted text instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
  using testing::Quoted;
  *out << Quoted(c.format) << " with " << Quoted(c.argument) << " gives " << Quoted(c.expected);
}

class FormatCompositeValid : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCompositeValid, GivesTheExpectedText) {
  EXPECT_EQ(FormatComposite(GetParam().format, GetParam().argument), GetParam().expected);
}

// Escapes are read left to right: "{{{0}}}" is an escaped "{", then item {0}, then an escaped "}",
// giving "{x}".
INSTANTIATE_TEST_SUITE_P(TextAndEscapes, FormatCompositeValid,
                         ::testing::Values(FormatCase{u""sv, u"x"sv, u""sv},
                                           FormatCase{u"no items here"sv, u"x"sv,
                                                      u"no items here"sv},
                                           FormatCase{u"a\0b\r\n"sv, u"x"sv, u"a\0b\r\n"sv},
                                           FormatCase{u"{{0}}"sv, u"x"sv, u"{0}"sv},
                                           FormatCase{u"}}{{"sv, u"x"sv, u"}{"sv},
                                           FormatCase{u"{{{0}}}"sv, u"x"sv, u"{x}"sv}));

// Only argument 0 exists; any run of zeros still counts as 0, and spaces are allowed after the
// number but not before it (see MalformedItems).
INSTANTIATE_TEST_SUITE_P(
    Items, FormatCompositeValid,
    ::testing::Values(FormatCase{u"{0}"sv, u"abc"sv, u"abc"sv},
                      FormatCase{u"The message: {0}."sv, u"hi"sv, u"The message: hi."sv},
                      FormatCase{u"{0}|{0}"sv, u"ab"sv, u"ab|ab"sv},
                      FormatCase{u"[{0}]"sv, u""sv, u"[]"sv},
                      FormatCase{u"{00}"sv, u"x"sv, u"x"sv},  // leading zeros still mean 0
                      FormatCase{u"{0 }"sv, u"x"sv, u"x"sv}));

// Padding is the width minus the argument length when that is positive: "[{0,5}]" with "ab" adds 5
// - 2 = 3 spaces before it, and width 007 puts six spaces before "x". Spaces may surround the
// comma and the number, but not sit between the minus sign and the digits.
INSTANTIATE_TEST_SUITE_P(
    Widths, FormatCompositeValid,
    ::testing::Values(FormatCase{u"[{0,5}]"sv, u"ab"sv, u"[   ab]"sv},
                      FormatCase{u"[{0,-5}]"sv, u"ab"sv, u"[ab   ]"sv},
                      FormatCase{u"[{0,2}]"sv, u"abc"sv, u"[abc]"sv},  // never cut
                      FormatCase{u"[{0,-2}]"sv, u"abc"sv, u"[abc]"sv},
                      FormatCase{u"[{0,0}]"sv, u""sv, u"[]"sv},
                      FormatCase{u"[{0,-0}]"sv, u"a"sv, u"[a]"sv},
                      FormatCase{u"[{0,3}]"sv, u""sv, u"[   ]"sv},
                      FormatCase{u"[{0,007}]"sv, u"x"sv, u"[      x]"sv},
                      FormatCase{u"[{0  ,  4  }]"sv, u"x"sv, u"[   x]"sv},
                      FormatCase{u"[{0, -4 }]"sv, u"x"sv, u"[x   ]"sv},
                      // The width counts UTF-16 units: a surrogate pair fills two.
                      FormatCase{u"[{0,3}]"sv, u"\U0001D7CE"sv, u"[ \U0001D7CE]"sv}));

// Inside the format text "}}" and "{{" are escapes, so in "{0:a}}b}!" the item ends only at the
// single "}" before "!". The text itself never reaches the output.
INSTANTIATE_TEST_SUITE_P(
    FormatTexts, FormatCompositeValid,
    ::testing::Values(FormatCase{u"{0:X4}"sv, u"ab"sv, u"ab"sv},
                      FormatCase{u"{0:}"sv, u"ab"sv, u"ab"sv},
                      FormatCase{u"{0 :d}"sv, u"ab"sv, u"ab"sv},
                      FormatCase{u"[{0,4:yyyy-MM}]"sv, u"ab"sv, u"[  ab]"sv},
                      FormatCase{u"{0:a}}b}!"sv, u"v"sv, u"v!"sv},   // "}}" stays inside
                      FormatCase{u"{0:a{{b}!"sv, u"v"sv, u"v!"sv},   // so does "{{"
                      FormatCase{u"{0:,-3 0}"sv, u"v"sv, u"v"sv}));  // no meaning there

// The argument is copied as it stands: braces in it are not parsed again, and a lone surrogate
// passes unchanged.
INSTANTIATE_TEST_SUITE_P(ArgumentIsVerbatim, FormatCompositeValid,
                         ::testing::Values(FormatCase{u"[{0}]"sv, u"{1}}{"sv, u"[{1}}{]"sv},
                                           FormatCase{u"{0}"sv, u"{0}{{"sv, u"{0}{{"sv},
                                           FormatCase{u"<{0}>"sv, u"a\r\nb\0c"sv, u"<a\r\nb\0c>"sv},
                                           FormatCase{u"{0}"sv, u"\xD800"sv, u"\xD800"sv}));

// A width of 1,000,000 in magnitude is accepted; left-aligned, that gives "x" followed by 999,999
// spaces, which find_first_not_of checks from index 1 onward.
TEST(FormatComposite, AcceptsTheLargestWidth) {
  const std::u16string text = FormatComposite(u"{0,-1000000}", u"x");
  ASSERT_EQ(text.size(), 1'000'000u);
  EXPECT_EQ(text.front(), u'x');
  EXPECT_EQ(text.find_first_not_of(u' ', 1), std::u16string::npos);
}

class FormatCompositeInvalid : public ::testing::TestWithParam<std::u16string_view> {};

TEST_P(FormatCompositeInvalid, ThrowsFormatError) {
  EXPECT_THROW(FormatComposite(GetParam(), u"x"), FormatError);
}

// "{0}}" fails on its trailing lone "}", and "{{0}" fails because after the escaped "{" the text
// "0}" holds a lone "}".
INSTANTIATE_TEST_SUITE_P(StrayBraces, FormatCompositeInvalid,
                         ::testing::Values(u"{"sv, u"}"sv, u"a}b"sv, u"a{"sv, u"{0}}"sv, u"{{0}"sv,
                                           u"{0"sv, u"{0 "sv, u"{0,"sv, u"{0,5"sv, u"{0:abc"sv,
                                           u"{0:x}}"sv, u"{0:a{b}"sv, u"{0{}"sv));

// Any argument number other than 0 is rejected, including one far too large for an integer, which
// must not wrap round to 0.
INSTANTIATE_TEST_SUITE_P(
    OtherArguments, FormatCompositeInvalid,
    ::testing::Values(u"{1}"sv, u"{01}"sv, u"{10}"sv, u"{0}{1}"sv,
                      u"{99999999999999999999999999}"sv));  // must not overflow into 0

// The argument number must be ASCII digits right after "{", and a width must be an optional "-"
// joined to ASCII digits, with no other sign and no further comma.
INSTANTIATE_TEST_SUITE_P(
    MalformedItems, FormatCompositeInvalid,
    ::testing::Values(u"{}"sv, u"{ 0}"sv, u"{a}"sv, u"{-0}"sv, u"{0 1}"sv, u"{0\t}"sv,
                      u"{\uFF10}"sv,  // a full-width digit is no argument number
                      u"{0;3}"sv, u"{0,}"sv, u"{0,-}"sv, u"{0,- 3}"sv, u"{0,+3}"sv, u"{0,a}"sv,
                      u"{0,3x}"sv, u"{0,3 4}"sv, u"{0,1,2}"sv, u"{0,\u0663}"sv));

// One past the limit in either direction, and larger values, throw instead of allocating.
INSTANTIATE_TEST_SUITE_P(HugeWidths, FormatCompositeInvalid,
                         ::testing::Values(u"{0,1000001}"sv, u"{0,-1000001}"sv, u"{0,999999999}"sv,
                                           u"{0,99999999999999999999999999}"sv));

// Any format either formats or raises FormatError, and nothing reads out of bounds (run under
// the sanitizers). Units are drawn mostly from the item syntax to reach deep into the parser.
TEST(FormatComposite, AnyFormatFormatsOrRaisesFormatError) {
  // The alphabet holds the item syntax, so many random formats form whole items; the fixed seed
  // makes every run draw the same formats.
  constexpr std::u16string_view likely = u"{}{}0019,- :x";
  std::mt19937 random(20240502);
  int formatted = 0;
  for (int round = 0; round < 20000; ++round) {
    // Each format is shorter than 10 units, and about one unit in ten takes any value.
    const std::u16string format = RandomText(random, 10, likely, 10);
    try {
      FormatComposite(format, u"{0}");
      ++formatted;
    } catch (const FormatError&) {
    }
  }
  // Passing "{0}" as the argument also exercises verbatim copying on the success path.
  EXPECT_GT(formatted, 100);  // the inputs did reach the success path
}

// Two different faults, an unknown argument and a stray "}", must give the same non-empty message,
// and that message must not contain text taken from the format.
TEST(FormatComposite, ErrorMessageIsFixedAndDoesNotEchoTheFormat) {
  const std::string first = FormatErrorMessage([] { FormatComposite(u"SECRET {1}", u"x"); });
  const std::string second = FormatErrorMessage([] { FormatComposite(u"}", u"x"); });
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.find("SECRET"), std::string::npos);
}

}  // namespace
}  // namespace codevault::text
