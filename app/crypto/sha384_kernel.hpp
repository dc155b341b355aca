#pragma once

// The interchangeable SHA-384 kernels behind Sha384: the same results, computed with
// different instruction sets.

#include <cstdint>
#include <span>

#include "crypto/sha384.hpp"

namespace codevault::crypto::sha384 {

struct Kernel {
  // The digest of one 48-byte value.
  Sha384Digest (*hashValue)(const Sha384Digest& value);
  // Computes `count` digests of `value` in full and returns the sum of every word of
  // every result, so the caller can keep something that depends on all of them.
  std::uint64_t (*hashAndFold)(const Sha384Digest& value, int count);
};

// The digest of any byte sequence; shared by the kernels, it runs once per derivation.
Sha384Digest HashBytes(std::span<const std::uint8_t> data);

// Plain C++ for any processor.
const Kernel& PortableKernel();

// AVX2 with BMI2; null when the program was built for another processor or this
// processor lacks either extension.
const Kernel* Avx2Kernel();

}  // namespace codevault::crypto::sha384
