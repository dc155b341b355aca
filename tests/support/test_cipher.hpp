#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An AES-256-CBC encryption independent of the code under test, for making sealed
// messages with chosen keys and chosen last blocks.
namespace codevault::testing {

using Bytes = std::vector<std::uint8_t>;

// Encrypts whole 16-byte blocks exactly as given: no padding is added.
Bytes EncryptBlocks(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> blocks);

// Two hex digits per byte, as test vectors are written.
inline Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

}  // namespace codevault::testing
