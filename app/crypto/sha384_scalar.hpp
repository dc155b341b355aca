#pragma once

// The SHA-384 compression on 64-bit scalar words, for messages of any length, and the
// word helpers the kernels share.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "crypto/sha384.hpp"
#include "crypto/sha384_constants.hpp"

#if defined(__GNUC__) || defined(__clang__)
#define CODEVAULT_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define CODEVAULT_ALWAYS_INLINE inline
#endif

namespace codevault::crypto::sha384 {

using Block = std::array<std::uint64_t, BlockWords>;
using DigestWordArray = std::array<std::uint64_t, DigestWords>;

CODEVAULT_ALWAYS_INLINE std::uint64_t LoadBigEndian(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) {
    word = (word << 8) | bytes[i];
  }
  return word;
}

CODEVAULT_ALWAYS_INLINE void StoreBigEndian(std::uint64_t word, std::uint8_t* bytes) {
  for (int i = 7; i >= 0; --i) {
    bytes[i] = static_cast<std::uint8_t>(word);
    word >>= 8;
  }
}

CODEVAULT_ALWAYS_INLINE DigestWordArray LoadDigestWords(const Sha384Digest& digest) {
  DigestWordArray words;
  for (int i = 0; i < DigestWords; ++i) {
    words[i] = LoadBigEndian(digest.data() + std::ptrdiff_t{8} * i);
  }
  return words;
}

CODEVAULT_ALWAYS_INLINE Sha384Digest StoreDigestWords(const DigestWordArray& words) {
  Sha384Digest digest;
  for (int i = 0; i < DigestWords; ++i) {
    StoreBigEndian(words[i], digest.data() + std::ptrdiff_t{8} * i);
  }
  return digest;
}

CODEVAULT_ALWAYS_INLINE std::uint64_t BigSigma0(std::uint64_t x) {
  return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39);
}
CODEVAULT_ALWAYS_INLINE std::uint64_t BigSigma1(std::uint64_t x) {
  return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41);
}
CODEVAULT_ALWAYS_INLINE std::uint64_t SmallSigma0(std::uint64_t x) {
  return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7);
}
CODEVAULT_ALWAYS_INLINE std::uint64_t SmallSigma1(std::uint64_t x) {
  return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6);
}

// How the kernel's processor rotates a word. Baseline x86-64's rotate overwrites its
// operand, so each rotate of a word that is still needed costs a copy; BMI2's leaves the
// operand intact.
enum class Rotates { Overwriting, Preserving };

// Big sigma 0 as rotates of rotates: the same terms with one copy instead of three. Its
// longer chain of dependent steps is hidden by the other work of the round. Big sigma 1
// keeps its three independent rotates either way: it lies on the round's critical path.
CODEVAULT_ALWAYS_INLINE std::uint64_t NestedBigSigma0(std::uint64_t x) {
  return std::rotr(std::rotr(std::rotr(x, 5) ^ x, 6) ^ x, 28);
}

// One round given its round constant plus schedule word. The working variables' roles
// are turned by the round number instead of moved, so no copies are made.
template <int Round, Rotates Rotate>
CODEVAULT_ALWAYS_INLINE void RoundWithInput(State& s, std::uint64_t input) {
  constexpr auto role = [](int r) { return static_cast<std::size_t>((r - Round % 8 + 8) % 8); };
  std::uint64_t& a = s[role(0)];
  std::uint64_t& b = s[role(1)];
  std::uint64_t& c = s[role(2)];
  std::uint64_t& d = s[role(3)];
  std::uint64_t& e = s[role(4)];
  std::uint64_t& f = s[role(5)];
  std::uint64_t& g = s[role(6)];
  std::uint64_t& h = s[role(7)];
  const std::uint64_t sigma0 = Rotate == Rotates::Preserving ? BigSigma0(a) : NestedBigSigma0(a);
  const std::uint64_t t1 = h + input + (((f ^ g) & e) ^ g) + BigSigma1(e);
  const std::uint64_t t2 = sigma0 + (((a ^ b) & (b ^ c)) ^ b);
  d += t1;
  h = t1 + t2;
}

// One round of the general compression. The schedule lives in a ring of 16 words; with
// the round number a compile-time constant, a word known in advance folds away.
template <int Round>
CODEVAULT_ALWAYS_INLINE void ScalarRound(State& s, Block& w) {
  constexpr int slot = Round % BlockWords;
  if constexpr (Round >= BlockWords) {
    w[slot] += SmallSigma1(w[(Round - 2) % BlockWords]) + w[(Round - 7) % BlockWords] +
               SmallSigma0(w[(Round - 15) % BlockWords]);
  }
  RoundWithInput<Round, Rotates::Overwriting>(s, RoundConstants[Round] + w[slot]);
}

template <std::size_t... Rounds>
CODEVAULT_ALWAYS_INLINE void ScalarRounds(State& s, Block& w, std::index_sequence<Rounds...>) {
  (ScalarRound<static_cast<int>(Rounds)>(s, w), ...);
}

// Processes one 128-byte block given as 16 big-endian words.
CODEVAULT_ALWAYS_INLINE void ScalarCompress(State& state, Block w) {
  State s = state;
  ScalarRounds(s, w, std::make_index_sequence<RoundCount>{});
  for (std::size_t i = 0; i < state.size(); ++i) {
    state[i] += s[i];
  }
}

CODEVAULT_ALWAYS_INLINE void ScalarCompressBytes(State& state, const std::uint8_t* block) {
  Block w;
  for (int i = 0; i < BlockWords; ++i) {
    w[i] = LoadBigEndian(block + std::ptrdiff_t{8} * i);
  }
  ScalarCompress(state, w);
}

}  // namespace codevault::crypto::sha384
