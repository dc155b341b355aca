/*
 * Hashes the input, then hashes each new digest again until `rounds` digests are chained, with
 * `discardedPerRound` dropped digests of each value after it; rounds 2 and discarded 3 make 8
 * digest computations.
 */
#include "key_derivation.hpp"

#include <stdexcept>

namespace codevault {

crypto::Sha384Digest DeriveDigestChain(crypto::Sha384& hasher, std::span<const std::uint8_t> input,
                                       int rounds, int discardedPerRound) {
  if (rounds < 1 || discardedPerRound < 0) {
    throw std::invalid_argument("a digest chain needs at least one round");
  }
  crypto::Sha384Digest value = hasher.ComputeHash(input);
  hasher.ComputeAndDiscard(value, discardedPerRound);
  for (int round = 1; round < rounds; ++round) {
    value = hasher.ComputeHash(value);
    hasher.ComputeAndDiscard(value, discardedPerRound);
  }
  return value;
}

}  // namespace codevault
