/*
 * Strips PKCS#7 padding in place after CBC decryption, erasing the n bytes named by the last byte
 * once every one of them is checked.
 */
#include "crypto/pkcs7.hpp"

#include <algorithm>

#include "crypto/aes256_cbc.hpp"
#include "crypto/crypto_error.hpp"

namespace codevault::crypto {

void RemovePkcs7Padding(std::vector<std::uint8_t>& blocks) {
  if (blocks.empty() || blocks.size() % AesBlockLength != 0) {
    throw CryptoError("padded data is not a whole number of blocks");
  }
  // For example, an input ending in 03 03 03 gives a count of 3 and shrinks by 3 bytes, while a
  // last byte of 0 or 17 is rejected.
  const std::size_t count = blocks.back();
  if (count == 0 || count > AesBlockLength) {
    throw CryptoError("padding is invalid");
  }
  // Every padding byte is tested, not only the last.
  const auto padding = blocks.end() - static_cast<std::ptrdiff_t>(count);
  if (!std::all_of(padding, blocks.end(), [count](std::uint8_t b) { return b == count; })) {
    throw CryptoError("padding is invalid");
  }
  blocks.erase(padding, blocks.end());
}

}  // namespace codevault::crypto
