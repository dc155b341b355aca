#include <algorithm>
#include <array>
#include <cstdint>

#include "crypto/sha384_kernel.hpp"
#include "crypto/sha384_lanes.hpp"
#include "crypto/sha384_scalar.hpp"

namespace codevault::crypto::sha384 {

namespace {

// Two lanes: baseline x86-64's SSE2 registers, or any other processor's 128-bit ones.
constexpr int PortableLanes = 2;
using Lanes = LaneKernel<PortableLanes>;

Sha384Digest PortableHashValue(const Sha384Digest& value) { return Lanes::HashValue(value); }

std::uint64_t PortableHashAndFold(const Sha384Digest& value, int count) {
  return Lanes::HashAndFold(value, count);
}

void PortableHashLanes(const Sha384Digest* values, Sha384Digest* digests) {
  Lanes::HashLanes(values, digests);
}

constexpr Kernel Portable{PortableHashValue, PortableHashAndFold, PortableLanes, PortableHashLanes};

}  // namespace

Sha384Digest HashBytes(std::span<const std::uint8_t> data) {
  State state = InitialState;
  const std::size_t wholeBlocks = data.size() / BlockLength;
  for (std::size_t i = 0; i < wholeBlocks; ++i) {
    ScalarCompressBytes(state, data.data() + i * BlockLength);
  }

  // The tail, the end marker and the 128-bit length in bits fill one or two more blocks.
  const std::span<const std::uint8_t> tail = data.subspan(wholeBlocks * BlockLength);
  std::array<std::uint8_t, 2 * BlockLength> padded{};
  std::copy(tail.begin(), tail.end(), padded.begin());
  padded[tail.size()] = 0x80;
  const std::size_t paddedLength =
      tail.size() + 1 + 16 <= BlockLength ? BlockLength : 2 * BlockLength;
  const std::uint64_t bitLengthLow = static_cast<std::uint64_t>(data.size()) << 3;
  const std::uint64_t bitLengthHigh = static_cast<std::uint64_t>(data.size()) >> 61;
  StoreBigEndian(bitLengthHigh, padded.data() + paddedLength - 16);
  StoreBigEndian(bitLengthLow, padded.data() + paddedLength - 8);
  for (std::size_t offset = 0; offset < paddedLength; offset += BlockLength) {
    ScalarCompressBytes(state, padded.data() + offset);
  }

  DigestWordArray digest;
  std::copy_n(state.begin(), DigestWords, digest.begin());
  return StoreDigestWords(digest);
}

const Kernel& PortableKernel() { return Portable; }

}  // namespace codevault::crypto::sha384
