/*
 * Computes a reference SHA-384 digest through Windows CNG by opening the algorithm provider,
 * creating a hash object, feeding it the data and finishing into a digest array. Every call is
 * checked, and a failed status throws std::runtime_error. The handles go into owning wrappers
 * straight after they are created, so an early throw still releases them.
 */
#include "cng_sha384.hpp"

#include <windows.h>

#include "crypto/cng_handles_windows.hpp"
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace codevault::testing {

namespace {

void Check(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) {
    throw std::runtime_error("CNG SHA-384 failed");
  }
}

}  // namespace

crypto::Sha384Digest CngSha384(std::span<const std::uint8_t> data) {
  BCRYPT_ALG_HANDLE rawAlgorithm = nullptr;
  Check(BCryptOpenAlgorithmProvider(&rawAlgorithm, BCRYPT_SHA384_ALGORITHM, nullptr, 0));
  const crypto::cng::AlgorithmHandle algorithm(rawAlgorithm);
  BCRYPT_HASH_HANDLE rawHash = nullptr;
  Check(BCryptCreateHash(algorithm.get(), &rawHash, nullptr, 0, nullptr, 0, 0));
  const crypto::cng::HashHandle hash(rawHash);
  // Empty input skips BCryptHashData, and finishing then gives the digest of the empty message.
  if (!data.empty()) {
    // The API's input parameter is not const, hence the cast.
    Check(BCryptHashData(hash.get(), const_cast<PUCHAR>(data.data()),
                         static_cast<ULONG>(data.size()), 0));
  }
  crypto::Sha384Digest digest{};
  Check(BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0));
  return digest;
}

}  // namespace codevault::testing
