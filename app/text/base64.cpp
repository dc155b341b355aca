#include "text/base64.hpp"
#include <stdexcept>
namespace codevault::text {
std::vector<std::uint8_t> DecodeBase64(std::u16string_view) { throw std::logic_error("placeholder"); }
}  // namespace codevault::text
