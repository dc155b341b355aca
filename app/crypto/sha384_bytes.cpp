#include <algorithm>
#include <array>
#include <cstdint>

#include "crypto/sha384_kernel.hpp"
#include "crypto/sha384_scalar.hpp"

namespace codevault::crypto::sha384 {

namespace {

// One copy of the general compression, called for every block: it runs once per
// derivation, so its size matters more than its speed.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
void CompressBlock(State& state, const std::uint8_t* block) {
  ScalarCompressBytes(state, block);
}

}  // namespace

Sha384Digest HashBytes(std::span<const std::uint8_t> data) {
  State state = InitialState;
  const std::size_t wholeBlocks = data.size() / BlockLength;
  for (std::size_t i = 0; i < wholeBlocks; ++i) {
    CompressBlock(state, data.data() + i * BlockLength);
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
    CompressBlock(state, padded.data() + offset);
  }

  DigestWordArray digest;
  std::copy_n(state.begin(), DigestWords, digest.begin());
  return StoreDigestWords(digest);
}

}  // namespace codevault::crypto::sha384
