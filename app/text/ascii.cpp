#include "text/ascii.hpp"
#include <stdexcept>
namespace codevault::text {
std::u16string DecodeAscii(std::span<const std::uint8_t>) { throw std::logic_error("placeholder"); }
}  // namespace codevault::text
