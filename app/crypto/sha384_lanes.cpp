/*
 * Builds at compile time the per-round constant tables for one, four and eight lanes, each round's
 * constant repeated per lane, with the value's fixed padding folded in.
 */
#include "crypto/sha384_lanes.hpp"

namespace codevault::crypto::sha384 {

namespace {

template <int Lanes>
constexpr LaneConstantTable<Lanes> RepeatRoundConstants() {
  LaneConstantTable<Lanes> words{};
  for (int round = 0; round < RoundCount; ++round) {
    std::uint64_t word = RoundConstants[round];
    // Padding words other than these two are zero, so rounds 6 to 14 keep the bare constant.
    if (round == DigestWords) {
      word += EndMarkerWord;
    } else if (round == BlockWords - 1) {
      word += SingleValueLengthWord;
    }
    for (int lane = 0; lane < Lanes; ++lane) {
      // Round r fills words r*Lanes onwards, so one vector load reads them.
      words[round * Lanes + lane] = word;
    }
  }
  return words;
}

}  // namespace

// Computed by the compiler: nothing runs, or can throw, at start-up.
// NOLINTBEGIN(cert-err58-cpp)
constinit const LaneConstantTable<1> RoundConstantsOneLane = RepeatRoundConstants<1>();
constinit const LaneConstantTable<4> RoundConstantsFourLanes = RepeatRoundConstants<4>();
constinit const LaneConstantTable<8> RoundConstantsEightLanes = RepeatRoundConstants<8>();
// NOLINTEND(cert-err58-cpp)

}  // namespace codevault::crypto::sha384
