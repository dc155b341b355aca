#include "text/decimal_digit.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace codevault::text {
namespace {

struct DigitCase {
  char16_t unit;
  bool isDigit;
};

void PrintTo(const DigitCase& c, std::ostream* os) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c.unit));
  *os << buffer << (c.isDigit ? " Nd" : " not Nd");
}

class IsDecimalDigitTest : public testing::TestWithParam<DigitCase> {};

TEST_P(IsDecimalDigitTest, MatchesCategoryNd) {
  EXPECT_EQ(IsDecimalDigit(GetParam().unit), GetParam().isDigit);
}

// Categories from the Unicode Character Database; the first and last digit of a block
// and the units just outside it show off-by-one faults in the range table.
INSTANTIATE_TEST_SUITE_P(
    Latin1, IsDecimalDigitTest,
    testing::Values(DigitCase{u'0', true}, DigitCase{u'9', true}, DigitCase{u'/', false},
                    DigitCase{u':', false}, DigitCase{u'\0', false}, DigitCase{u'A', false},
                    DigitCase{u'\u00B2', false}, DigitCase{u'\u00B3', false},    // superscripts
                    DigitCase{u'\u00B9', false}, DigitCase{u'\u00BC', false}));  // one quarter

INSTANTIATE_TEST_SUITE_P(
    OtherScripts, IsDecimalDigitTest,
    testing::Values(DigitCase{u'\u0660', true}, DigitCase{u'\u0669', true},  // Arabic-Indic
                    DigitCase{u'\u065F', false}, DigitCase{u'\u066A', false},
                    DigitCase{u'\u06F0', true}, DigitCase{u'\u0966', true},   // Devanagari
                    DigitCase{u'\u0BE6', true}, DigitCase{u'\u0BF0', false},  // Tamil 0, ten
                    DigitCase{u'\u1C59', true}, DigitCase{u'\uABF9', true},
                    DigitCase{u'\uFF10', true}, DigitCase{u'\uFF19', true},  // full-width
                    DigitCase{u'\uFF0F', false}, DigitCase{u'\uFF1A', false}));

INSTANTIATE_TEST_SUITE_P(NotDigits, IsDecimalDigitTest,
                         testing::Values(DigitCase{u'\u2070', false},
                                         DigitCase{u'\u2460', false},  // No, not Nd
                                         DigitCase{u'\u2160', false},  // Roman numeral
                                         DigitCase{u'\u4E00', false},
                                         DigitCase{u'\xD835', false},  // surrogates of
                                         DigitCase{u'\xDFCE', false},  // U+1D7CE
                                         DigitCase{u'\xFFFF', false}));

}  // namespace
}  // namespace codevault::text
