// The portable SHA-384 code, built for the baseline processor: messages of any length, the
// chained digest of a 48-byte value, and the portable kernel for the dropped digests.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/sha384_compress.hpp"
#include "crypto/sha384_kernels.hpp"

namespace codevault::crypto::sha384 {

namespace {

template <int Lanes>
constexpr LaneConstantTable<Lanes> RepeatRoundConstants() {
  LaneConstantTable<Lanes> words{};
  for (std::size_t round = 0; round < RoundConstants.size(); ++round) {
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      words[round * Lanes + lane] = RoundConstants[round];
    }
  }
  return words;
}

// One block of a message of any length; it runs once per derivation, so its size matters
// more than its speed.
__attribute__((noinline)) void CompressBlock(State<std::uint64_t>& state,
                                             const std::uint8_t* block) {
  Block<std::uint64_t> words{state, {}};
  for (std::size_t i = 0; i < BlockWords; ++i) {
    words.w[i] = LoadBigEndian(block + 8 * i);
  }
  RunRounds(words);
  for (std::size_t i = 0; i < StateWords; ++i) {
    state[i] += words.state[i];
  }
}

// The chained digest, with the rounds on 64-bit words and the message schedule two words
// at a time in 128-bit vectors (SSE2 on x86-64, which every such processor has). The two
// use different execution units: while the integer units run sixteen rounds, the otherwise
// idle vector unit computes the next sixteen schedule words and adds their round
// constants, so a round only adds one word read from memory.
using WordPair = std::uint64_t __attribute__((vector_size(16)));

// The sixteen-word schedule ring as eight pairs: pair j holds words 2j and 2j + 1.
using PairRing = std::array<WordPair, BlockWords / 2>;

// The high word of `low` and the low word of `high`: a pair starting at an odd word.
CODEVAULT_ALWAYS_INLINE WordPair OddPair(const WordPair& low, const WordPair& high) {
  return __builtin_shufflevector(low, high, 1, 2);
}

// The small sigmas for pairs, arranged for the two-operand instructions of baseline
// x86-64, where each shift of a value that is still needed costs a copy of it first.
// Small sigma 0 nests its shifts: x >> 1 ^ x >> 7 ^ x >> 8 equals
// ((x >> 1 ^ x) >> 6 ^ x) >> 1, two copies of x instead of five; its longer chain costs
// nothing, as its input is a word of the current group. Small sigma 1 lies on the chain
// from one pair of the next group to the next and keeps its shifts side by side, all
// joined by XOR so the compiler may order them as the registers allow.
CODEVAULT_ALWAYS_INLINE void PairSmallSigma0(WordPair& sigma, const WordPair& x) {
  sigma = ((((x >> 1) ^ x) >> 6) ^ x) >> 1;  // the rotates' right parts, and x >> 7
  sigma ^= ((x << 7) ^ x) << 56;             // the rotates' left parts
}
CODEVAULT_ALWAYS_INLINE void PairSmallSigma1(WordPair& sigma, const WordPair& x) {
  sigma = (x >> 19) ^ (x << 45) ^ (x >> 61) ^ (x << 3) ^ (x >> 6);
}

// Replaces pair `Pair` of the ring with the same two words of the next group, and writes
// them plus their round constants to `next`. Word t needs words t - 2, t - 7, t - 15 and
// t - 16; in pairs those are the previous pair (the next group's once the first pair is
// done), two pairs starting at odd words, and the pair being replaced.
template <int Pair>
CODEVAULT_ALWAYS_INLINE void ExtendPair(PairRing& w, std::uint64_t* next,
                                        const std::uint64_t* nextConstants) {
  constexpr auto at = [](int j) { return static_cast<std::size_t>(j % (BlockWords / 2)); };
  WordPair sigma0;
  WordPair sigma1;
  PairSmallSigma0(sigma0, OddPair(w[at(Pair)], w[at(Pair + 1)]));
  PairSmallSigma1(sigma1, w[at(Pair + 7)]);
  w[at(Pair)] += sigma0 + sigma1 + OddPair(w[at(Pair + 4)], w[at(Pair + 5)]);
  constexpr std::ptrdiff_t firstWord = std::ptrdiff_t{2} * Pair;
  WordPair input;
  std::memcpy(&input, nextConstants + firstWord, sizeof(input));
  input += w[at(Pair)];
  std::memcpy(next + firstWord, &input, sizeof(input));
}

// Sixteen rounds; with Extend, after every other round one pair of the next group's
// schedule, so the vector work is spread evenly among the scalar work.
template <bool Extend, int... Rounds>
CODEVAULT_ALWAYS_INLINE void RunScheduledGroup(std::integer_sequence<int, Rounds...>,
                                               State<std::uint64_t>& s, PairRing& w,
                                               const std::uint64_t* inputs, std::uint64_t* next,
                                               const std::uint64_t* nextConstants) {
  const auto step = [&]<int Round>() {
    RunRound<Round>(s, inputs[Round]);
    if constexpr (Extend && Round % 2 == 0) {
      ExtendPair<Round / 2>(w, next, nextConstants);
    }
  };
  (step.template operator()<Rounds>(), ...);
}

CODEVAULT_ALWAYS_INLINE ValueWords ScheduledHashValue(const ValueWords& value) {
  // Round constant plus schedule word for every round. The first sixteen already hold
  // the padding words, so only the value's six words are added to them.
  const std::uint64_t* constants = RoundConstantsOneLane.data();
  alignas(sizeof(WordPair)) std::array<std::uint64_t, RoundCount> inputs;  // NOLINT: all written
  std::memcpy(inputs.data(), constants, sizeof(std::uint64_t) * BlockWords);
  inputs[DigestWords] += EndMarkerWord;
  inputs[BlockWords - 1] += SingleValueLengthWord;
  PairRing w{};
  for (std::size_t j = 0; j < DigestWords / 2; ++j) {
    w[j] = WordPair{value[2 * j], value[2 * j + 1]};
    inputs[2 * j] += value[2 * j];
    inputs[2 * j + 1] += value[2 * j + 1];
  }
  w[DigestWords / 2] = WordPair{EndMarkerWord, 0};
  w[BlockWords / 2 - 1] = WordPair{0, SingleValueLengthWord};

  State<std::uint64_t> s = InitialState;
  constexpr auto groupRounds = std::make_integer_sequence<int, BlockWords>{};
  // A loop over groups keeps the code small enough for the decoded-instruction cache.
  for (int group = 0; group < RoundCount - BlockWords; group += BlockWords) {
    RunScheduledGroup<true>(groupRounds, s, w, inputs.data() + group,
                            inputs.data() + group + BlockWords, constants + group + BlockWords);
  }
  RunScheduledGroup<false>(groupRounds, s, w, inputs.data() + RoundCount - BlockWords, nullptr,
                           nullptr);

  ValueWords digest;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    digest[i] = s[i] + InitialState[i];
  }
  return digest;
}

std::uint64_t FoldWords(const ValueWords& words) {
  std::uint64_t fold = 0;
  for (const std::uint64_t word : words) {
    fold += word;
  }
  return fold;
}

std::uint64_t PortableFold(const ValueWords& value, int count) {
  std::uint64_t fold = 0;
  ValueWords copy = value;
  for (int i = 0; i < count; ++i) {
    HideFromOptimiser(copy);
    fold += FoldWords(ScheduledHashValue(copy));
  }
  return fold;
}

}  // namespace

// Computed by the compiler: nothing runs, or can throw, at start-up.
// NOLINTBEGIN(cert-err58-cpp)
constinit const LaneConstantTable<1> RoundConstantsOneLane = RepeatRoundConstants<1>();
constinit const LaneConstantTable<4> RoundConstantsFourLanes = RepeatRoundConstants<4>();
constinit const LaneConstantTable<8> RoundConstantsEightLanes = RepeatRoundConstants<8>();
// NOLINTEND(cert-err58-cpp)

const Kernel PortableKernel = {Sha384Kernel::Portable, [] { return true; }, &PortableFold};

ValueWords HashBytes(std::span<const std::uint8_t> data) {
  State<std::uint64_t> state = InitialState;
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

  ValueWords digest;
  std::copy_n(state.begin(), DigestWords, digest.begin());
  return digest;
}

ValueWords HashValue(const ValueWords& value) { return ScheduledHashValue(value); }

}  // namespace codevault::crypto::sha384
