/*
 * Tests whether a UTF-16 unit has category Nd by binary search over the included table of ranges,
 * after a direct check below U+0100.
 */
#include "text/decimal_digit.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

namespace codevault::text {
namespace {

struct CodePointRange {
  char16_t first;
  char16_t last;
};

#include "text/nd_ranges.inc"

static_assert(std::is_sorted(NdRanges.begin(), NdRanges.end(),
                             [](const CodePointRange& a, const CodePointRange& b) {
                               return a.last < b.first;
                             }));

}  // namespace

bool IsDecimalDigit(char16_t unit) {
  if (unit < 0x100) return unit >= u'0' && unit <= u'9';
  const std::span<const CodePointRange> ranges(NdRanges);
  // Finds the first range not ending below `unit`; the unit is a digit only if that range also
  // starts at or before it.
  const auto range = std::lower_bound(
      ranges.begin(), ranges.end(), unit,
      [](const CodePointRange& candidate, char16_t u) { return candidate.last < u; });
  return range != ranges.end() && range->first <= unit;
}

std::string_view DecimalDigitUnicodeVersion() { return NdTableUnicodeVersion; }

}  // namespace codevault::text
