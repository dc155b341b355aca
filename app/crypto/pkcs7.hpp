#pragma once

#include <cstdint>
#include <vector>

namespace codevault::crypto {

// Removes PKCS#7 padding (RFC 5652, 6.3) from decrypted blocks. The padding count n is
// the last byte; it must be 1 to 16 and each of the last n bytes must equal n. Throws
// CryptoError for an empty input, one that is not whole 16-byte blocks, or bad padding.
void RemovePkcs7Padding(std::vector<std::uint8_t>& blocks);

}  // namespace codevault::crypto
