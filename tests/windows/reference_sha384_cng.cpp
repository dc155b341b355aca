/*
 * Computes reference SHA-384 digests through Windows CNG. Each call makes a fresh hash object on
 * one shared provider, hashes the input and finishes into a fixed digest. Any failing CNG status
 * becomes std::runtime_error.
 */
#include <windows.h>

#include "crypto/cng_handles_windows.hpp"
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <stdexcept>

#include "support/reference_sha384.hpp"

namespace codevault::testing {

namespace {

void Check(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) {
    throw std::runtime_error("CNG SHA-384 failed");
  }
}

// Opened once: the derivation tests ask for a few hundred thousand digests.
BCRYPT_ALG_HANDLE Sha384Algorithm() {
  // If opening throws, the static stays uninitialized and the next call tries again.
  static const crypto::cng::AlgorithmHandle algorithm = [] {
    BCRYPT_ALG_HANDLE raw = nullptr;
    Check(BCryptOpenAlgorithmProvider(&raw, BCRYPT_SHA384_ALGORITHM, nullptr, 0));
    return crypto::cng::AlgorithmHandle(raw);
  }();
  return algorithm.get();
}

}  // namespace

crypto::Sha384Digest ReferenceSha384(std::span<const std::uint8_t> data) {
  BCRYPT_HASH_HANDLE rawHash = nullptr;
  Check(BCryptCreateHash(Sha384Algorithm(), &rawHash, nullptr, 0, nullptr, 0, 0));
  const crypto::cng::HashHandle hash(rawHash);
  // Empty input skips BCryptHashData and still finishes to the empty-input digest.
  if (!data.empty()) {
    Check(BCryptHashData(hash.get(), const_cast<PUCHAR>(data.data()),
                         static_cast<ULONG>(data.size()), 0));
  }
  crypto::Sha384Digest digest{};
  // CNG requires the output length to equal the hash length exactly, so the digest array's size
  // must match it.
  Check(BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0));
  return digest;
}

}  // namespace codevault::testing
