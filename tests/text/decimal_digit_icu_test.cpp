// IsDecimalDigit against ICU's character data, over every UTF-16 unit.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "text/decimal_digit.hpp"

namespace codevault::text {
namespace {

using MajorMinor = std::pair<int, int>;

MajorMinor ParseMajorMinor(std::string_view version) {
  MajorMinor parsed{-1, -1};
  std::sscanf(std::string(version).c_str(), "%d.%d", &parsed.first, &parsed.second);
  return parsed;
}

MajorMinor IcuUnicodeVersion() {
  UVersionInfo version;
  u_getUnicodeVersion(version);
  return {version[0], version[1]};
}

// Units where the table and ICU disagree, among those that `compare` selects, as "U+XXXX ".
template <typename Selector>
std::string Mismatches(Selector compare, int& compared) {
  std::string list;
  compared = 0;
  for (UChar32 unit = 0; unit <= 0xFFFF; ++unit) {
    if (!compare(unit)) continue;
    ++compared;
    const bool icuSaysNd = u_charType(unit) == U_DECIMAL_DIGIT_NUMBER;
    if (IsDecimalDigit(static_cast<char16_t>(unit)) != icuSaysNd) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(unit));
      list += buffer;
    }
  }
  return list;
}

// The full comparison only means something when both sides read the same Unicode version.
TEST(DecimalDigitAgainstIcu, AgreesOnEveryUnitWhenVersionsMatch) {
  const MajorMinor table = ParseMajorMinor(DecimalDigitUnicodeVersion());
  const MajorMinor icu = IcuUnicodeVersion();
  if (table != icu) {
    GTEST_SKIP() << "table has Unicode " << DecimalDigitUnicodeVersion() << ", ICU has "
                 << icu.first << "." << icu.second << ": see AgreesOnUnitsOfBothVersions";
  }
  int compared = 0;
  EXPECT_EQ(Mismatches([](UChar32) { return true; }, compared), "");
  EXPECT_EQ(compared, 0x10000);
}

// Whatever the versions, the units that ICU knows as assigned no later than the older of
// the two must agree: later additions are left out, as one side cannot know them.
TEST(DecimalDigitAgainstIcu, AgreesOnUnitsOfBothVersions) {
  const MajorMinor older =
      std::min(ParseMajorMinor(DecimalDigitUnicodeVersion()), IcuUnicodeVersion());
  const auto assignedInBoth = [older](UChar32 unit) {
    UVersionInfo age;
    u_charAge(unit, age);
    const MajorMinor since{age[0], age[1]};
    return since != MajorMinor{0, 0} && since <= older;
  };
  int compared = 0;
  EXPECT_EQ(Mismatches(assignedInBoth, compared), "");
  RecordProperty("units_compared", compared);
  EXPECT_GT(compared, 50000);  // most of the plane is assigned
}

}  // namespace
}  // namespace codevault::text
