#pragma once

// The SHA-384 kernels behind Sha384: each computes batches of dropped digests with one
// instruction set. Everything else (the chained digest, messages of any length) is the
// portable code's, built for the baseline processor.

#include <cstdint>
#include <span>

#include "crypto/sha384.hpp"
#include "crypto/sha384_compress.hpp"

namespace codevault::crypto::sha384 {

struct Kernel {
  Sha384Kernel kind;
  // Whether this processor has the kernel's instructions.
  bool (*available)();
  // Computes `count` digests of `value`, each in full, and returns the sum of every word
  // of every digest. `count` is never negative.
  std::uint64_t (*foldDigests)(const ValueWords& value, int count);
};

extern const Kernel PortableKernel;
extern const Kernel Avx2Kernel;
extern const Kernel Avx512Kernel;

CODEVAULT_ALWAYS_INLINE std::uint64_t LoadBigEndian(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) {
    word = (word << 8) | bytes[i];
  }
  return word;
}

CODEVAULT_ALWAYS_INLINE void StoreBigEndian(std::uint64_t word, std::uint8_t* bytes) {
  for (int i = 7; i >= 0; --i) {
    bytes[i] = static_cast<std::uint8_t>(word);
    word >>= 8;
  }
}

// The digest of any byte sequence, and of one 48-byte value.
ValueWords HashBytes(std::span<const std::uint8_t> data);
ValueWords HashValue(const ValueWords& value);

// The kernel of that kind, or null where this processor lacks its instructions.
const Kernel* FindKernel(Sha384Kernel kind);

// Whether the kernel agrees with the portable one on the digests of a fixed value, in a
// batch that fills each of its widths and leaves a remainder.
bool PassesKnownAnswerCheck(const Kernel& kernel);

// The first kernel, fastest first, that the processor has and that passes the check; the
// portable kernel when none does.
const Kernel& ChooseKernel(std::span<const Kernel* const> fastestFirst);

}  // namespace codevault::crypto::sha384
