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
  // The digests of `count` different values, in the same batches hashAndFold uses, so
  // tests can give every lane of every batch a value of its own.
  void (*hashEach)(const Sha384Digest* values, Sha384Digest* digests, int count);
};

// The digest of any byte sequence; shared by the kernels, it runs once per derivation.
Sha384Digest HashBytes(std::span<const std::uint8_t> data);

// The kernel of that kind, or null where the program was built for another processor
// or this processor lacks the instructions.
const Kernel* FindKernel(Sha384Kernel kind);

const Kernel& PortableKernel();
const Kernel* PortableBmi2Kernel();
const Kernel* Avx2Kernel();
const Kernel* Avx512Kernel();

}  // namespace codevault::crypto::sha384
