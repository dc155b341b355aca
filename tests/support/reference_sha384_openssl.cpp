/*
 * Computes SHA-384 with OpenSSL's one-shot EVP_Digest and throws std::runtime_error when the call
 * fails or reports a length other than the digest's.
 */
#include <openssl/evp.h>

#include <stdexcept>

#include "support/reference_sha384.hpp"

namespace codevault::testing {

crypto::Sha384Digest ReferenceSha384(std::span<const std::uint8_t> data) {
  crypto::Sha384Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha384(), nullptr) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("OpenSSL SHA-384 failed");
  }
  return digest;
}

}  // namespace codevault::testing
