#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <span>

#include "crypto/sha384.hpp"

namespace codevault::bench {

// The derivation's workload done the way a program would with OpenSSL: one reused EVP
// context, the digest fetched once, and Init, Update and Final for every digest.
class OpenSslDerivation {
 public:
  OpenSslDerivation();
  ~OpenSslDerivation();
  OpenSslDerivation(const OpenSslDerivation&) = delete;
  OpenSslDerivation& operator=(const OpenSslDerivation&) = delete;

  // The same chain and the same number of dropped digests as Vault::DeriveKey.
  crypto::Sha384Digest DeriveKey(std::span<const std::uint8_t> code, int rounds,
                                 int discardedPerRound);

 private:
  crypto::Sha384Digest Digest(std::span<const std::uint8_t> data);

  EVP_MD* sha384_;
  EVP_MD_CTX* context_;
};

}  // namespace codevault::bench
