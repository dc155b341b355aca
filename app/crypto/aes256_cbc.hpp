#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace codevault::crypto {

inline constexpr std::size_t Aes256KeyLength = 32;
inline constexpr std::size_t AesBlockLength = 16;

// AES-256 (FIPS 197) decryption in CBC mode of whole blocks, with no padding handling.
// Throws CryptoError when the ciphertext is not a whole number of blocks or the
// platform's cipher fails. An empty ciphertext gives an empty result.
std::vector<std::uint8_t> DecryptAes256CbcBlocks(std::span<const std::uint8_t, Aes256KeyLength> key,
                                                 std::span<const std::uint8_t, AesBlockLength> iv,
                                                 std::span<const std::uint8_t> ciphertext);

}  // namespace codevault::crypto
