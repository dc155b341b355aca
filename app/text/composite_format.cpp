#include "text/composite_format.hpp"
#include <stdexcept>
namespace codevault::text {
std::u16string FormatComposite(std::u16string_view, std::u16string_view) { throw std::logic_error("placeholder"); }
}  // namespace codevault::text
