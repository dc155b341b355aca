#include "text/decimal_digit.hpp"
namespace codevault::text {
bool IsDecimalDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
}  // namespace codevault::text
