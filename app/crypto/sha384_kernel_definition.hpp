#pragma once

// A kernel's three entry points and its Kernel table, built for one instruction set. Each
// entry point inlines the shared digest code, so that code is compiled for the entry
// point's instruction set. This is a macro because a function's target attributes cannot
// be a template argument.
//
//   Name:    the Kernel table; the entry points are named after it
//   Target:  the entry points' attributes, such as __attribute__((target("avx2"))), or
//            nothing for the baseline the program is built for
//   Rotate:  the Rotates of Target, for the chained digest
//   Batches: the LaneKernel that computes the dropped digests

#include <cstdint>

#include "crypto/sha384.hpp"
#include "crypto/sha384_kernel.hpp"
#include "crypto/sha384_lanes.hpp"
#include "crypto/sha384_scalar.hpp"
#include "crypto/sha384_scheduled.hpp"

// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#define CODEVAULT_DEFINE_SHA384_KERNEL(Name, Target, Rotate, Batches)                        \
  Target Sha384Digest Name##HashValue(const Sha384Digest& value) {                           \
    return StoreDigestWords(ScheduledHashValueWords<Rotate>(LoadDigestWords(value)));        \
  }                                                                                          \
  Target std::uint64_t Name##HashAndFold(const Sha384Digest& value, int count) {             \
    return Batches::HashAndFold(value, count);                                               \
  }                                                                                          \
  Target void Name##HashEach(const Sha384Digest* values, Sha384Digest* digests, int count) { \
    Batches::HashEach(values, digests, count);                                               \
  }                                                                                          \
  constexpr Kernel Name { Name##HashValue, Name##HashAndFold, Name##HashEach }
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
