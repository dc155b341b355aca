#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace codevault::crypto {

inline constexpr std::size_t Sha384DigestLength = 48;
using Sha384Digest = std::array<std::uint8_t, Sha384DigestLength>;

// SHA-384 (FIPS 180-4). Every computation starts from the initial state and leaves the
// object in it; a returned digest is a value of its own.
//
// Besides the general digest of any byte sequence, the object offers the two shapes
// the key derivation needs: the digest of one 48-byte value (a single padded block),
// and a batch of digests of one 48-byte value computed in full and dropped.
class Sha384 {
 public:
  Sha384();

  Sha384Digest ComputeHash(std::span<const std::uint8_t> data);
  Sha384Digest ComputeHash(const Sha384Digest& value);

  // Computes `count` digests of `value` and drops them. The results feed an internal
  // sink so that no optimiser can prove the work unused.
  void ComputeAndDiscard(const Sha384Digest& value, int count);

  // How many digests this object has computed since it was made; lets tests prove the
  // amount of work.
  [[nodiscard]] std::uint64_t ComputedDigestCount() const { return computedDigestCount_; }

 private:
  std::uint64_t computedDigestCount_ = 0;
  std::uint64_t discardSink_ = 0;
};

}  // namespace codevault::crypto
