#pragma once

// What keeps the dropped digests real: each one starts from a copy of the value that the
// optimiser cannot see through, so none can be hoisted out of its loop or merged with
// another, and every word of every result flows into a sum that leaves the kernel.

#include <cstdint>

#include "crypto/sha384_scalar.hpp"

namespace codevault::crypto::sha384 {

// Always zero, but read anew each time, so the compiler cannot know it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): mutable by design
extern volatile std::uint64_t OpaqueZero;

CODEVAULT_ALWAYS_INLINE DigestWordArray OpaqueCopy(const DigestWordArray& words) {
  const std::uint64_t zero = OpaqueZero;
  DigestWordArray copy;
  for (int i = 0; i < DigestWords; ++i) {
    copy[i] = words[i] ^ zero;
  }
  return copy;
}

CODEVAULT_ALWAYS_INLINE std::uint64_t FoldWords(const DigestWordArray& words) {
  std::uint64_t sum = 0;
  for (std::uint64_t word : words) {
    sum += word;
  }
  return sum;
}

}  // namespace codevault::crypto::sha384
