#include <cstdint>

#include "crypto/sha384_kernel.hpp"
#include "crypto/sha384_lanes.hpp"
#include "crypto/sha384_scalar.hpp"

namespace codevault::crypto::sha384 {

namespace {

// Two independent scalar digests interleaved round by round: a single digest is one long
// chain of dependent steps, and a second one fills the processor's idle integer units.
using Lanes = LaneKernel<LaneCompressor<LaneVector<1>, LaneVector<1>>>;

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
