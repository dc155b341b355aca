/*
 * Computes a SHA-384 digest in one call through OpenSSL's EVP_Digest, so tests have a reference to
 * compare other digests against.
 */
#include "crypto/openssl_sha384.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace codevault::crypto {

Sha384Digest OpenSslSha384(std::span<const std::uint8_t> data) {
  Sha384Digest digest{};
  unsigned int length = 0;
  // A failed call or a written length that differs from the digest array's size throws instead of
  // returning an incomplete digest.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha384(), nullptr) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("OpenSSL SHA-384 failed");
  }
  return digest;
}

}  // namespace codevault::crypto
