#include "text/utf8.hpp"
#include <stdexcept>
namespace codevault::text {
std::string EncodeUtf8(std::u16string_view) { throw std::logic_error("placeholder"); }
std::u16string DecodeUtf8(std::string_view) { throw std::logic_error("placeholder"); }
}  // namespace codevault::text
