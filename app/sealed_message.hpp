// Placeholder until the sealing tool writes this file.
#pragma once
#include <array>
#include <cstdint>
namespace codevault {
inline constexpr std::array<std::uint8_t, 64> BuiltInSealedMessage{};
}
