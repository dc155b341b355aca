#include "crypto/sha384_lanes.hpp"

namespace codevault::crypto::sha384 {

namespace {

template <int Lanes>
constexpr std::array<std::uint64_t, RoundCount * Lanes> RepeatRoundConstants() {
  std::array<std::uint64_t, RoundCount * Lanes> words{};
  for (int round = 0; round < RoundCount; ++round) {
    std::uint64_t word = RoundConstants[round];
    if (round == DigestWords) {
      word += EndMarkerWord;
    } else if (round == BlockWords - 1) {
      word += SingleValueLengthWord;
    }
    for (int lane = 0; lane < Lanes; ++lane) {
      words[round * Lanes + lane] = word;
    }
  }
  return words;
}

}  // namespace

const std::array<std::uint64_t, RoundCount* 2> RoundConstantsTwoLanes = RepeatRoundConstants<2>();
const std::array<std::uint64_t, RoundCount* 4> RoundConstantsFourLanes = RepeatRoundConstants<4>();

}  // namespace codevault::crypto::sha384
