/*
 * Runs the derivation chain through OpenSSL's EVP digest API: the constructor fetches SHA-384 and
 * one context, Digest reinitialises that context for each hash, and DeriveKey chains the results.
 * The object owns both handles until destruction.
 */
#include "openssl_derivation.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace codevault::bench {

OpenSslDerivation::OpenSslDerivation()
    : sha384_(EVP_MD_fetch(nullptr, "SHA384", nullptr)), context_(EVP_MD_CTX_new()) {
  // Both are freed here because the destructor never runs when the constructor throws.
  if (sha384_ == nullptr || context_ == nullptr) {
    EVP_MD_CTX_free(context_);
    EVP_MD_free(sha384_);
    throw std::runtime_error("OpenSSL SHA-384 is not available");
  }
}

OpenSslDerivation::~OpenSslDerivation() {
  EVP_MD_CTX_free(context_);
  EVP_MD_free(sha384_);
}

crypto::Sha384Digest OpenSslDerivation::Digest(std::span<const std::uint8_t> data) {
  crypto::Sha384Digest digest;
  unsigned int length = 0;
  if (EVP_DigestInit_ex2(context_, sha384_, nullptr) != 1 ||
      EVP_DigestUpdate(context_, data.data(), data.size()) != 1 ||
      EVP_DigestFinal_ex(context_, digest.data(), &length) != 1) {
    throw std::runtime_error("OpenSSL SHA-384 failed");
  }
  return digest;
}

crypto::Sha384Digest OpenSslDerivation::DeriveKey(std::span<const std::uint8_t> code, int rounds,
                                                  int discardedPerRound) {
  crypto::Sha384Digest value = Digest(code);
  for (int round = 0; round < rounds; ++round) {
    // Round 0 keeps the digest of the code, so rounds 2 gives two chain digests and twice
    // discardedPerRound dropped ones.
    if (round > 0) {
      value = Digest(value);
    }
    for (int i = 0; i < discardedPerRound; ++i) {
      crypto::Sha384Digest dropped = Digest(value);
      benchmark::DoNotOptimize(dropped);
    }
  }
  return value;
}

}  // namespace codevault::bench
