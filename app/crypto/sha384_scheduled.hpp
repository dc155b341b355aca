#pragma once

// The digest of one 48-byte value with the rounds on 64-bit scalar words and the message
// schedule two words at a time in 128-bit vectors (SSE2 on x86-64, which every such
// processor has). The two use different execution units: while the integer units run
// sixteen rounds, the otherwise idle vector unit computes the next sixteen schedule
// words and adds their round constants, so a round only adds one word read from memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "crypto/sha384_constants.hpp"
#include "crypto/sha384_lanes.hpp"
#include "crypto/sha384_scalar.hpp"

namespace codevault::crypto::sha384 {

using WordPair = std::uint64_t __attribute__((vector_size(16)));

// The sixteen-word schedule ring as eight pairs: pair j holds words 2j and 2j + 1.
using PairRing = std::array<WordPair, BlockWords / 2>;

// Round constant plus schedule word for every round.
using RoundInputs = std::array<std::uint64_t, RoundCount>;

// The high word of `low` and the low word of `high`: a pair starting at an odd word.
CODEVAULT_ALWAYS_INLINE WordPair OddPair(const WordPair& low, const WordPair& high) {
  return __builtin_shufflevector(low, high, 1, 2);
}

// Small sigma 0 with its shifts nested: the same terms, as x >> 1 ^ x >> 7 ^ x >> 8
// equals ((x >> 1 ^ x) >> 6 ^ x) >> 1. Without three-operand vector instructions
// (baseline x86-64) each shift of x itself costs a copy of x; nested shifts need two
// copies instead of five. Its longer chain costs nothing: its input is a word of the
// current group. Small sigma 1 keeps its shifts side by side, as it lies on the chain
// from one pair of the next group to the next.
CODEVAULT_ALWAYS_INLINE void PairSmallSigma0(WordPair& sigma, const WordPair& x) {
  sigma = ((((x >> 1) ^ x) >> 6) ^ x) >> 1;  // rotates by 1 and 8, shift by 7: right parts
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

// A round, followed on every other round by one pair of the next group's schedule, so
// the vector work is spread evenly among the scalar work.
template <int Round, bool Extend, Rotates Rotate>
CODEVAULT_ALWAYS_INLINE void ScheduledStep(State& s, PairRing& w, const std::uint64_t* inputs,
                                           std::uint64_t* next,
                                           const std::uint64_t* nextConstants) {
  RoundWithInput<Round, Rotate>(s, inputs[Round]);
  if constexpr (Extend && Round % 2 == 0) {
    ExtendPair<Round / 2>(w, next, nextConstants);
  }
}

template <bool Extend, Rotates Rotate, int... Rounds>
CODEVAULT_ALWAYS_INLINE void ScheduledGroup(std::integer_sequence<int, Rounds...>, State& s,
                                            PairRing& w, const std::uint64_t* inputs,
                                            std::uint64_t* next,
                                            const std::uint64_t* nextConstants) {
  (ScheduledStep<Rounds, Extend, Rotate>(s, w, inputs, next, nextConstants), ...);
}

template <Rotates Rotate>
CODEVAULT_ALWAYS_INLINE DigestWordArray ScheduledHashValueWords(const DigestWordArray& value) {
  // The constants of the first sixteen rounds already include the padding words, so only
  // the value's six words are added to them.
  const std::uint64_t* constants = LaneRoundConstants<1>();
  alignas(sizeof(WordPair)) RoundInputs inputs;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::memcpy(inputs.data(), constants, sizeof(std::uint64_t) * BlockWords);
  PairRing w{};
  for (std::size_t j = 0; j < DigestWords / 2; ++j) {
    w[j] = WordPair{value[2 * j], value[2 * j + 1]};
    inputs[2 * j] += value[2 * j];
    inputs[2 * j + 1] += value[2 * j + 1];
  }
  w[DigestWords / 2] = WordPair{EndMarkerWord, 0};
  w[BlockWords / 2 - 1] = WordPair{0, SingleValueLengthWord};

  State s = InitialState;
  constexpr auto groupRounds = std::make_integer_sequence<int, BlockWords>{};
  // A loop over groups keeps the code small enough for the decoded-instruction cache.
  for (int group = 0; group < RoundCount - BlockWords; group += BlockWords) {
    ScheduledGroup<true, Rotate>(groupRounds, s, w, inputs.data() + group,
                                 inputs.data() + group + BlockWords,
                                 constants + group + BlockWords);
  }
  ScheduledGroup<false, Rotate>(groupRounds, s, w, inputs.data() + RoundCount - BlockWords, nullptr,
                                nullptr);

  DigestWordArray digest;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    digest[i] = s[i] + InitialState[i];
  }
  return digest;
}

// ScheduledHashValueWords in the shape of a one-lane LaneCompressor, for LaneKernel.
template <Rotates Rotate>
struct ScheduledCompressor {
  static constexpr int Lanes = 1;

  CODEVAULT_ALWAYS_INLINE static void Compress(const LaneWords<1>& value, LaneWords<1>& digest) {
    DigestWordArray words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      words[i] = value[i][0];
    }
    const DigestWordArray result = ScheduledHashValueWords<Rotate>(words);
    for (std::size_t i = 0; i < words.size(); ++i) {
      digest[i][0] = result[i];
    }
  }
};

}  // namespace codevault::crypto::sha384
