#pragma once

// The SHA-384 compression function (FIPS 180-4), written once for a word type W: a 64-bit
// integer computes one digest, a vector of 64-bit lanes (the compilers' generic vectors)
// one digest per lane. Each kernel inlines it into functions built for its own
// instruction set, so this one source becomes scalar, AVX2 or AVX-512 code.
//
// Vectors pass between functions only by reference: a vector passed by value between
// functions built for different instruction sets would change the calling convention, and
// Clang refuses it. That is why the helpers below write their result to a parameter.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#define CODEVAULT_ALWAYS_INLINE __attribute__((always_inline)) inline

namespace codevault::crypto::sha384 {

inline constexpr int RoundCount = 80;
inline constexpr int BlockWords = 16;
inline constexpr int DigestWords = 6;
inline constexpr int StateWords = 8;
inline constexpr std::size_t BlockLength = 128;

inline constexpr std::array<std::uint64_t, RoundCount> RoundConstants = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

inline constexpr std::array<std::uint64_t, StateWords> InitialState = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};

// A 48-byte value fills words 0 to 5 of its only block; the padding is the end marker bit
// in word 6, zeros, and the length in bits (384) in word 15.
inline constexpr std::uint64_t EndMarkerWord = 0x8000000000000000;
inline constexpr std::uint64_t SingleValueLengthWord = std::uint64_t{48} * 8;

// A 48-byte value or digest as SHA-384 reads it: six 64-bit words, each big-endian.
using ValueWords = std::array<std::uint64_t, DigestWords>;

template <class W>
using State = std::array<W, StateWords>;
// The message schedule as a ring of sixteen words: word t takes the place of word t - 16.
template <class W>
using Schedule = std::array<W, BlockWords>;

template <class W>
inline constexpr int LaneCount = static_cast<int>(sizeof(W) / sizeof(std::uint64_t));

// The round constants, each repeated for every lane, so that a round reads its constant
// as one operand from memory. Defined in another file on purpose: with the values in
// sight, the compilers rebuild each vector from immediates, three instructions a round.
template <int Lanes>
using LaneConstantTable = std::array<std::uint64_t, static_cast<std::size_t>(RoundCount) * Lanes>;
extern const LaneConstantTable<1> RoundConstantsOneLane;
extern const LaneConstantTable<4> RoundConstantsFourLanes;
extern const LaneConstantTable<8> RoundConstantsEightLanes;

template <class W>
CODEVAULT_ALWAYS_INLINE const std::uint64_t* LaneRoundConstants() {
  if constexpr (LaneCount<W> == 1) {
    return RoundConstantsOneLane.data();
  } else if constexpr (LaneCount<W> == 4) {
    return RoundConstantsFourLanes.data();
  } else {
    static_assert(LaneCount<W> == 8, "no constant table for this width");
    return RoundConstantsEightLanes.data();
  }
}

template <class W>
CODEVAULT_ALWAYS_INLINE void Broadcast(W& lanes, std::uint64_t word) {
  std::array<std::uint64_t, LaneCount<W>> words{};
  words.fill(word);
  std::memcpy(&lanes, words.data(), sizeof(W));
}

template <class W>
CODEVAULT_ALWAYS_INLINE void LoadLanes(W& lanes, const std::uint64_t* words) {
  std::memcpy(&lanes, words, sizeof(W));
}

// Makes the optimiser assume that the object may have changed in any way since it was
// last written, so it cannot see that every lane and every batch hashes the same value:
// else it could compute one digest for all of them, or move a batch out of the loop that
// repeats it. Costs no instructions, only the reloads of the object.
template <class T>
CODEVAULT_ALWAYS_INLINE void HideFromOptimiser(T& object) {
  asm volatile("" : "+m"(object));
}

// Byte i of every little-endian 64-bit lane from byte i + Bytes of the same lane.
template <int Bytes, class ByteLanes, int... I>
CODEVAULT_ALWAYS_INLINE void RotateLanesRight(ByteLanes& rotated, const ByteLanes& bytes,
                                              std::integer_sequence<int, I...>) {
  rotated = __builtin_shufflevector(bytes, bytes, (I / 8 * 8 + (I % 8 + Bytes) % 8)...);
}

// x rotated right by whole bytes. A 256-bit vector has no rotate instruction before
// AVX-512, but one byte shuffle does it, where shifts take three instructions; scalars and
// wider vectors rotate with one instruction anyway.
template <int Bytes, class W>
CODEVAULT_ALWAYS_INLINE void RotateRightBytes(W& rotated, const W& x) {
  if constexpr (sizeof(W) == 32) {
    using ByteLanes = std::uint8_t __attribute__((vector_size(32)));
    ByteLanes bytes;
    RotateLanesRight<Bytes>(bytes, __builtin_bit_cast(ByteLanes, x),
                            std::make_integer_sequence<int, 32>{});
    rotated = __builtin_bit_cast(W, bytes);
  } else {
    rotated = (x >> (8 * Bytes)) | (x << (64 - 8 * Bytes));
  }
}

// The four functions of the standard. Each rotate is two shifts and an OR; the compilers
// turn that into one rotate instruction where the processor has one.
template <class W>
CODEVAULT_ALWAYS_INLINE void BigSigma0(W& sigma, const W& x) {
  if constexpr (std::is_integral_v<W>) {
    // Scalar words are the portable code's, built for baseline x86-64, whose rotate
    // overwrites its operand: rotates of rotates need one copy of x instead of three. The
    // longer chain of dependent steps is hidden by the round's other work, while big
    // sigma 1 lies on the round's critical path and keeps its rotates side by side.
    sigma = ((x >> 5) | (x << 59)) ^ x;
    sigma = ((sigma >> 6) | (sigma << 58)) ^ x;
    sigma = (sigma >> 28) | (sigma << 36);
  } else {
    sigma = ((x >> 28) | (x << 36)) ^ ((x >> 34) | (x << 30)) ^ ((x >> 39) | (x << 25));
  }
}
template <class W>
CODEVAULT_ALWAYS_INLINE void BigSigma1(W& sigma, const W& x) {
  sigma = ((x >> 14) | (x << 50)) ^ ((x >> 18) | (x << 46)) ^ ((x >> 41) | (x << 23));
}
template <class W>
CODEVAULT_ALWAYS_INLINE void SmallSigma0(W& sigma, const W& x) {
  RotateRightBytes<1>(sigma, x);
  sigma ^= ((x >> 1) | (x << 63)) ^ (x >> 7);
}
template <class W>
CODEVAULT_ALWAYS_INLINE void SmallSigma1(W& sigma, const W& x) {
  sigma = ((x >> 19) | (x << 45)) ^ ((x >> 61) | (x << 3)) ^ (x >> 6);
}

// One round, given its round constant plus schedule word. Rather than move the eight
// working words every round, the round number turns their roles.
template <int Round, class W>
CODEVAULT_ALWAYS_INLINE void RunRound(State<W>& s, const W& input) {
  constexpr auto at = [](int role) { return static_cast<std::size_t>((role - Round % 8 + 8) % 8); };
  const W& a = s[at(0)];
  const W& b = s[at(1)];
  const W& c = s[at(2)];
  W& d = s[at(3)];
  const W& e = s[at(4)];
  const W& f = s[at(5)];
  const W& g = s[at(6)];
  W& h = s[at(7)];
  // The additions are grouped so that the newest words, e in t1 and t1 in the new a and
  // e, come last: the rest is ready while they are computed.
  W sigma1;
  BigSigma1(sigma1, e);
  const W t1 = h + input + (((f ^ g) & e) ^ g) + sigma1;
  W sigma0;
  BigSigma0(sigma0, a);
  d += t1;
  h = t1 + (sigma0 + (((a ^ b) & (b ^ c)) ^ b));
}

// Schedule word Round (16 or later) from the four words before it that the standard
// names, in the ring slot of word Round - 16.
template <int Round, class W>
CODEVAULT_ALWAYS_INLINE void ExtendSchedule(Schedule<W>& w) {
  constexpr auto back = [](int distance) {
    return static_cast<std::size_t>((Round - distance + BlockWords) % BlockWords);
  };
  W sigma0;
  W sigma1;
  SmallSigma0(sigma0, w[back(15)]);
  SmallSigma1(sigma1, w[back(2)]);
  w[back(16)] += sigma0 + sigma1 + w[back(7)];
}

// The working state and schedule of one block.
template <class W>
struct Block {
  State<W> state;
  Schedule<W> w;
};

template <int Offset, bool Extend, class W>
CODEVAULT_ALWAYS_INLINE void RunBlockRound(Block<W>& block, const W& constant) {
  if constexpr (Extend) {
    ExtendSchedule<Offset + BlockWords>(block.w);
  }
  RunRound<Offset>(block.state, constant + block.w[Offset]);
}

// Round Offset of a group of sixteen (which round of the block depends only on which
// constants `constants` points to) for every block, block by block, so that one block's
// work fills the waits in the other's chain of dependent steps. (No lambdas here: they
// would not inherit the instruction set of the kernel they are used in.)
template <int Offset, bool Extend, class W, class... Ws>
CODEVAULT_ALWAYS_INLINE void RunRoundOfEveryBlock(const std::uint64_t* constants, Block<W>& first,
                                                  Block<Ws>&... others) {
  W constant;
  LoadLanes(constant, constants + std::ptrdiff_t{Offset} * LaneCount<W>);
  RunBlockRound<Offset, Extend>(first, constant);
  (RunBlockRound<Offset, Extend>(others, constant), ...);
}

template <bool Extend, int... Offsets, class... Ws>
CODEVAULT_ALWAYS_INLINE void RunSixteenRounds(std::integer_sequence<int, Offsets...>,
                                              const std::uint64_t* constants,
                                              Block<Ws>&... blocks) {
  (RunRoundOfEveryBlock<Offsets, Extend>(constants, blocks...), ...);
}

// The 80 rounds of every block, all of one word type W; the caller adds the state the
// blocks started from.
template <class W, class... Ws>
CODEVAULT_ALWAYS_INLINE void RunRounds(Block<W>& first, Block<Ws>&... others) {
  constexpr int Lanes = LaneCount<W>;
  constexpr auto offsets = std::make_integer_sequence<int, BlockWords>{};
  const std::uint64_t* constants = LaneRoundConstants<W>();
  RunSixteenRounds<false>(offsets, constants, first, others...);
  // A loop keeps the code small enough for the processor's decoded-instruction cache.
  for (int group = BlockWords; group < RoundCount; group += BlockWords) {
    RunSixteenRounds<true>(offsets, constants + std::ptrdiff_t{group} * Lanes, first, others...);
  }
}

// Copies of one value, one for each lane: word i of lane j at [i][j].
template <class W>
using LaneCopies = std::array<std::array<std::uint64_t, LaneCount<W>>, DigestWords>;

// Starts the block of a 48-byte value in every lane, each lane's copy read anew.
template <class W>
CODEVAULT_ALWAYS_INLINE void StartValueBlock(Block<W>& block, LaneCopies<W>& copies) {
  HideFromOptimiser(copies);
  for (int i = 0; i < DigestWords; ++i) {
    LoadLanes(block.w[i], copies[i].data());
  }
  Broadcast(block.w[DigestWords], EndMarkerWord);
  for (int i = DigestWords + 1; i < BlockWords - 1; ++i) {
    block.w[i] = W{};
  }
  Broadcast(block.w[BlockWords - 1], SingleValueLengthWord);
  for (int i = 0; i < StateWords; ++i) {
    Broadcast(block.state[i], InitialState[i]);
  }
}

template <class W>
CODEVAULT_ALWAYS_INLINE void AddDigestWords(W& sum, const Block<W>& block) {
  for (int i = 0; i < DigestWords; ++i) {
    sum += block.state[i] + InitialState[i];
  }
}

// Computes the digests of `count` copies of `value`, from the `done`-th on, in whole
// batches of Streams blocks (one or two) of the vector W's lanes each, and moves `done`
// past them.
// Returns the sum of every word of every digest: it depends on each one of them, so none
// can be dropped as unused, and tests can check that each was computed in full.
template <class W, int Streams>
CODEVAULT_ALWAYS_INLINE std::uint64_t FoldBatches(const ValueWords& value, int count, int& done) {
  static_assert(Streams == 1 || Streams == 2);
  constexpr int BatchSize = Streams * LaneCount<W>;
  LaneCopies<W> copies;
  for (int i = 0; i < DigestWords; ++i) {
    copies[i].fill(value[i]);
  }
  W sum{};
  for (; done + BatchSize <= count; done += BatchSize) {
    // Separate objects, not an array of them: the compilers keep a small object's words
    // in registers, but leave a large one in memory. Left uninitialised: StartValueBlock
    // writes every word, and clearing them first would cost stores in the hot loop.
    Block<W> first;   // NOLINT(cppcoreguidelines-pro-type-member-init)
    Block<W> second;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    StartValueBlock(first, copies);
    if constexpr (Streams == 1) {
      RunRounds(first);
    } else {
      StartValueBlock(second, copies);
      RunRounds(first, second);
      AddDigestWords(sum, second);
    }
    AddDigestWords(sum, first);
  }
  std::uint64_t fold = 0;
  for (int lane = 0; lane < LaneCount<W>; ++lane) {
    fold += sum[lane];
  }
  return fold;
}

}  // namespace codevault::crypto::sha384
