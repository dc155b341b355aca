#include <cstdint>

#include "crypto/sha384_kernel.hpp"
#include "crypto/sha384_lanes.hpp"
#include "crypto/sha384_scalar.hpp"

namespace codevault::crypto::sha384 {

namespace {

// One scalar digest at a time. A second digest interleaved round by round measured no
// faster: two sets of working variables and schedules do not fit the 16 registers, and
// the spills cost what the overlap gains. Two-lane SSE2/NEON vectors measured slower
// still, as the rotates become two shifts each and vector shifts have fewer ports.
using Lanes = LaneKernel<LaneCompressor<LaneVector<1>>>;

Sha384Digest PortableHashValue(const Sha384Digest& value) {
  return StoreDigestWords(ScalarHashValueWordsOutOfLine(LoadDigestWords(value)));
}

std::uint64_t PortableHashAndFold(const Sha384Digest& value, int count) {
  return Lanes::HashAndFold(value, count);
}

void PortableHashEach(const Sha384Digest* values, Sha384Digest* digests, int count) {
  Lanes::HashEach(values, digests, count);
}

constexpr Kernel Portable{PortableHashValue, PortableHashAndFold, PortableHashEach};

}  // namespace

DigestWordArray ScalarHashValueWordsOutOfLine(const DigestWordArray& value) {
  return ScalarHashValueWords(value);
}

const Kernel& PortableKernel() { return Portable; }

}  // namespace codevault::crypto::sha384
