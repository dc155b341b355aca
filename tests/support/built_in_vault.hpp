#pragma once

#include <string_view>

// What the built-in sealed message holds; tools/README.md says how to reseal it.
namespace codevault::testing {

inline constexpr std::u16string_view BuiltInCode = u"604817";
inline constexpr std::string_view BuiltInMessage = "Meet me at the old lighthouse at dawn.";
inline constexpr std::string_view BuiltInIvHex = "93025632dda4140748fc988ccad1a250";

}  // namespace codevault::testing
