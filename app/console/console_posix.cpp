#include "console/console.hpp"
#include <stdexcept>
namespace codevault::console {
void Write(std::u16string_view) {}
void WriteLine(std::u16string_view) { throw std::logic_error("placeholder"); }
std::optional<std::u16string> ReadLine() { return std::nullopt; }
void WaitForKey() {}
}  // namespace codevault::console
