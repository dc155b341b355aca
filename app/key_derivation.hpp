#pragma once

#include <cstdint>
#include <span>

#include "crypto/sha384.hpp"

namespace codevault {

// The chain behind the vault's key: `rounds` chained SHA-384 digests starting from
// `input`, and after each of them `discardedPerRound` further digests of the new value,
// computed in full and dropped. The work depends only on the counts and, for the first
// digest, on the length of `input`.
crypto::Sha384Digest DeriveDigestChain(crypto::Sha384& hasher, std::span<const std::uint8_t> input,
                                       int rounds, int discardedPerRound);

}  // namespace codevault
