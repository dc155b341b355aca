#pragma once

// SHA-384 from a library independent of the code under test: OpenSSL natively, CNG on
// Windows. Test expectations are computed with it, never with our own digests.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "crypto/sha384.hpp"

namespace codevault::testing {

crypto::Sha384Digest ReferenceSha384(std::span<const std::uint8_t> data);

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The sum, modulo 2^64, of the digest's six big-endian 64-bit words: what one dropped
// digest adds to Sha384::DiscardedDigestSum.
inline std::uint64_t DigestWordSum(const crypto::Sha384Digest& digest) {
  std::uint64_t sum = 0;
  for (std::size_t word = 0; word < digest.size() / 8; ++word) {
    std::uint64_t value = 0;
    for (std::size_t byte = 0; byte < 8; ++byte) {
      value = (value << 8) | digest[word * 8 + byte];
    }
    sum += value;
  }
  return sum;
}

// What a digest chain over `input` adds to DiscardedDigestSum when each of its `rounds`
// links computes `discardedPerRound` dropped digests of its new value in full.
inline std::uint64_t ReferenceDiscardedSum(std::span<const std::uint8_t> input, int rounds,
                                           int discardedPerRound) {
  std::uint64_t sum = 0;
  crypto::Sha384Digest value = ReferenceSha384(input);
  for (int round = 0; round < rounds; ++round) {
    // Each dropped digest of this link's value, and the next link's value.
    const crypto::Sha384Digest digest = ReferenceSha384(value);
    sum += static_cast<std::uint64_t>(discardedPerRound) * DigestWordSum(digest);
    value = digest;
  }
  return sum;
}

// What one attempt's derivation over `input` adds to DiscardedDigestSum. The figures are
// written here, not taken from the program: every attempt must cost 100,000 chained
// digests and 100 dropped digests per link, whatever the code.
inline std::uint64_t ReferenceAttemptDiscardedSum(std::span<const std::uint8_t> input) {
  constexpr int chainLinks = 100'000;
  constexpr int droppedPerLink = 100;
  return ReferenceDiscardedSum(input, chainLinks, droppedPerLink);
}

}  // namespace codevault::testing
