#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// An AES-256-CBC encryption independent of the code under test, for making sealed
// messages with chosen keys and chosen last blocks.
namespace codevault::testing {

using Bytes = std::vector<std::uint8_t>;

// Encrypts whole 16-byte blocks exactly as given: no padding is added.
Bytes EncryptBlocks(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> blocks);

Bytes FromHex(std::string_view hex);

}  // namespace codevault::testing
