#pragma once

// The SHA-384 compression of several 48-byte values side by side, one per 64-bit lane of
// a vector. Written with the compilers' generic
// vector types, so each kernel inlines it into a function built for its own instruction
// set and gets that set's instructions (AVX2, or AVX-512's rotate and three-way logic),
// with no processor-specific code here.
//
// Vectors are only ever passed by reference: a vector passed by value between functions
// built for different instruction sets would change the calling convention.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "crypto/sha384.hpp"
#include "crypto/sha384_constants.hpp"
#include "crypto/sha384_opaque.hpp"
#include "crypto/sha384_scalar.hpp"

namespace codevault::crypto::sha384 {

template <int Lanes>
struct LaneVectorOf;
template <>
struct LaneVectorOf<4> {
  using type = std::uint64_t __attribute__((vector_size(32)));
};
template <>
struct LaneVectorOf<8> {
  using type = std::uint64_t __attribute__((vector_size(64)));
};

template <int Lanes>
using LaneVector = typename LaneVectorOf<Lanes>::type;

template <class V>
inline constexpr int LaneCount = static_cast<int>(sizeof(V) / sizeof(std::uint64_t));

// Word i of every lane's value or digest.
template <int Lanes>
using LaneWords = std::array<std::array<std::uint64_t, Lanes>, DigestWords>;

template <class V>
CODEVAULT_ALWAYS_INLINE void Broadcast(V& lanes, std::uint64_t word) {
  lanes = V{};
  lanes += word;
}

template <class V>
CODEVAULT_ALWAYS_INLINE void LoadLanes(V& lanes, const std::uint64_t* words) {
  std::memcpy(&lanes, words, sizeof(V));
}

// The constants a round adds, repeated for every lane, so each is one vector operand read
// from memory. In the first 16 rounds a 48-byte value's padding words (6 to 15) are
// constants too and are added in advance. Defined in another file on purpose: were the
// values visible here, the compiler would rebuild each vector from immediates instead.
template <int Lanes>
using LaneConstantTable = std::array<std::uint64_t, static_cast<std::size_t>(RoundCount) * Lanes>;

extern const LaneConstantTable<1> RoundConstantsOneLane;
extern const LaneConstantTable<4> RoundConstantsFourLanes;
extern const LaneConstantTable<8> RoundConstantsEightLanes;

template <int Lanes>
CODEVAULT_ALWAYS_INLINE const std::uint64_t* LaneRoundConstants() {
  if constexpr (Lanes == 1) {
    return RoundConstantsOneLane.data();
  } else if constexpr (Lanes == 4) {
    return RoundConstantsFourLanes.data();
  } else {
    return RoundConstantsEightLanes.data();
  }
}

template <int N, class V>
CODEVAULT_ALWAYS_INLINE void XorRotateRight(V& sum, const V& x) {
  sum ^= (x >> N) | (x << (64 - N));
}

template <class V>
CODEVAULT_ALWAYS_INLINE void LaneBigSigma0(V& sigma, const V& x) {
  sigma = (x >> 28) | (x << 36);
  XorRotateRight<34>(sigma, x);
  XorRotateRight<39>(sigma, x);
}
template <class V>
CODEVAULT_ALWAYS_INLINE void LaneBigSigma1(V& sigma, const V& x) {
  sigma = (x >> 14) | (x << 50);
  XorRotateRight<18>(sigma, x);
  XorRotateRight<41>(sigma, x);
}
template <class V>
CODEVAULT_ALWAYS_INLINE void LaneSmallSigma0(V& sigma, const V& x) {
  sigma = x >> 7;
  XorRotateRight<1>(sigma, x);
  XorRotateRight<8>(sigma, x);
}
template <class V>
CODEVAULT_ALWAYS_INLINE void LaneSmallSigma1(V& sigma, const V& x) {
  sigma = x >> 6;
  XorRotateRight<19>(sigma, x);
  XorRotateRight<61>(sigma, x);
}

// The working variables and the 16-word schedule ring of one stream of lanes.
template <class V>
struct LaneStream {
  // Plain arrays of vector registers, indexed with constants the compiler folds.
  V s[8];           // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
  V w[BlockWords];  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
};

// Loads lanes Offset onwards of `value` into the stream, with the fixed padding.
template <int Offset, class V, class Words>
CODEVAULT_ALWAYS_INLINE void StartStream(LaneStream<V>& stream, const Words& value) {
  for (int i = 0; i < DigestWords; ++i) {
    LoadLanes(stream.w[i], value[i].data() + Offset);
  }
  Broadcast(stream.w[DigestWords], EndMarkerWord);
  for (int i = DigestWords + 1; i < BlockWords - 1; ++i) {
    stream.w[i] = V{};
  }
  Broadcast(stream.w[BlockWords - 1], SingleValueLengthWord);
  for (int i = 0; i < 8; ++i) {
    Broadcast(stream.s[i], InitialState[i]);
  }
}

template <int Offset, class V, class Words>
CODEVAULT_ALWAYS_INLINE void FinishStream(LaneStream<V>& stream, Words& digest) {
  for (int i = 0; i < DigestWords; ++i) {
    V initial;
    Broadcast(initial, InitialState[i]);
    stream.s[i] += initial;
    std::memcpy(digest[i].data() + Offset, &stream.s[i], sizeof(V));
  }
}

// One round; with Extend it first computes this round's schedule word in the ring of 16.
// `group` is the number of the group's first round.
template <int Round, bool Extend, class V>
CODEVAULT_ALWAYS_INLINE void LaneRound(LaneStream<V>& stream, int group) {
  constexpr int Lanes = LaneCount<V>;
  constexpr int slot = Round % BlockWords;
  auto& w = stream.w;
  if constexpr (Extend) {
    V sigma0;
    V sigma1;
    LaneSmallSigma0(sigma0, w[(slot + 1) % BlockWords]);
    LaneSmallSigma1(sigma1, w[(slot + 14) % BlockWords]);
    w[slot] += sigma0 + sigma1 + w[(slot + 9) % BlockWords];
  }
  constexpr auto role = [](int r) { return (r - Round % 8 + 8) % 8; };
  V& a = stream.s[role(0)];
  V& b = stream.s[role(1)];
  V& c = stream.s[role(2)];
  V& d = stream.s[role(3)];
  V& e = stream.s[role(4)];
  V& f = stream.s[role(5)];
  V& g = stream.s[role(6)];
  V& h = stream.s[role(7)];
  V constant;
  LoadLanes(constant, LaneRoundConstants<Lanes>() + (group + slot) * Lanes);
  if constexpr (Extend || slot < DigestWords) {
    constant += w[slot];
  }
  V sigma1;
  LaneBigSigma1(sigma1, e);
  const V t1 = h + constant + (((f ^ g) & e) ^ g) + sigma1;
  V sigma0;
  LaneBigSigma0(sigma0, a);
  d += t1;
  h = t1 + sigma0 + (((a ^ b) & (b ^ c)) ^ b);
}

// Sixteen rounds of every stream, interleaved round by round so that one stream's work
// fills the waits of the other's chain of dependent steps.
template <int Round, bool Extend, class... Vs>
CODEVAULT_ALWAYS_INLINE void RoundOfStreams(int group, LaneStream<Vs>&... streams) {
  (LaneRound<Round, Extend>(streams, group), ...);
}

template <bool Extend, int... Rounds, class... Vs>
CODEVAULT_ALWAYS_INLINE void SixteenRounds(std::integer_sequence<int, Rounds...>, int group,
                                           LaneStream<Vs>&... streams) {
  (RoundOfStreams<Rounds, Extend>(group, streams...), ...);
}

// The 80 rounds run as a loop over groups of 16, which keeps the code small enough for
// the processor's decoded-instruction cache.
template <class... Vs>
CODEVAULT_ALWAYS_INLINE void RunRounds(LaneStream<Vs>&... streams) {
  constexpr auto groupRounds = std::make_integer_sequence<int, BlockWords>{};
  SixteenRounds<false>(groupRounds, 0, streams...);
  for (int group = BlockWords; group < RoundCount; group += BlockWords) {
    SixteenRounds<true>(groupRounds, group, streams...);
  }
}

// Single-block digests of 48-byte values, one per lane, over one stream of V lanes, or
// over two streams side by side (V's lanes first, then U's).
template <class V, class U = void>
struct LaneCompressor {
  static constexpr int Lanes = LaneCount<V> + LaneCount<U>;

  CODEVAULT_ALWAYS_INLINE static void Compress(const LaneWords<Lanes>& value,
                                               LaneWords<Lanes>& digest) {
    // Left uninitialised: StartStream writes every word before any is read, and zeroing
    // them would cost stores in the hot loop.
    LaneStream<V> first;   // NOLINT(cppcoreguidelines-pro-type-member-init)
    LaneStream<U> second;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    StartStream<0>(first, value);
    StartStream<LaneCount<V>>(second, value);
    RunRounds(first, second);
    FinishStream<0>(first, digest);
    FinishStream<LaneCount<V>>(second, digest);
  }
};

template <class V>
struct LaneCompressor<V, void> {
  static constexpr int Lanes = LaneCount<V>;

  CODEVAULT_ALWAYS_INLINE static void Compress(const LaneWords<Lanes>& value,
                                               LaneWords<Lanes>& digest) {
    LaneStream<V> stream;  // NOLINT(cppcoreguidelines-pro-type-member-init): as above
    StartStream<0>(stream, value);
    RunRounds(stream);
    FinishStream<0>(stream, digest);
  }
};

// The portable kernel's digest of one value, built once for baseline x86-64 (or whatever
// the program is built for): for the remainders of a batch, where size matters more than
// speed.
DigestWordArray PortableHashValueWords(const DigestWordArray& value);

// The batch operations built from lane compressors; each kernel wraps them in functions
// built for its instruction set. A count of digests goes in whole batches through
// Compressor, then through Remainder (when given), and what is left one at a time through
// the portable kernel (the derivation's count of 100 leaves none).
template <class Compressor, class Remainder = void>
struct LaneKernel {
  // Every lane of every batch hashes the value.
  CODEVAULT_ALWAYS_INLINE static std::uint64_t HashAndFold(const Sha384Digest& value, int count) {
    const DigestWordArray words = LoadDigestWords(value);
    int done = 0;
    std::uint64_t fold = FoldBatches<Compressor>(words, count, done);
    if constexpr (!std::is_void_v<Remainder>) {
      fold += FoldBatches<Remainder>(words, count, done);
    }
    for (; done < count; ++done) {
      fold += FoldWords(PortableHashValueWords(OpaqueCopy(words)));
    }
    return fold;
  }

  // The digests of `count` different values, batched as HashAndFold batches its work.
  CODEVAULT_ALWAYS_INLINE static void HashEach(const Sha384Digest* values, Sha384Digest* digests,
                                               int count) {
    int done = 0;
    HashBatches<Compressor>(values, digests, count, done);
    if constexpr (!std::is_void_v<Remainder>) {
      HashBatches<Remainder>(values, digests, count, done);
    }
    for (; done < count; ++done) {
      digests[done] = StoreDigestWords(PortableHashValueWords(LoadDigestWords(values[done])));
    }
  }

 private:
  template <class Batch>
  CODEVAULT_ALWAYS_INLINE static std::uint64_t FoldBatches(const DigestWordArray& words, int count,
                                                           int& done) {
    constexpr int Lanes = Batch::Lanes;
    LaneWords<Lanes> sums{};
    for (; done + Lanes <= count; done += Lanes) {
      // A copy of its own for every lane: with one copy shared by the batch, the compiler
      // can see that two streams of a batch compute the same digests and compute them
      // once (it did so with two scalar streams).
      LaneWords<Lanes> lanes;
      for (int lane = 0; lane < Lanes; ++lane) {
        const DigestWordArray opaque = OpaqueCopy(words);
        for (int i = 0; i < DigestWords; ++i) {
          lanes[i][lane] = opaque[i];
        }
      }
      LaneWords<Lanes> digest;
      Batch::Compress(lanes, digest);
      for (int i = 0; i < DigestWords; ++i) {
        for (int lane = 0; lane < Lanes; ++lane) {
          sums[i][lane] += digest[i][lane];
        }
      }
    }
    std::uint64_t fold = 0;
    for (const auto& laneSums : sums) {
      for (std::uint64_t sum : laneSums) {
        fold += sum;
      }
    }
    return fold;
  }

  template <class Batch>
  CODEVAULT_ALWAYS_INLINE static void HashBatches(const Sha384Digest* values, Sha384Digest* digests,
                                                  int count, int& done) {
    constexpr int Lanes = Batch::Lanes;
    for (; done + Lanes <= count; done += Lanes) {
      LaneWords<Lanes> lanes;
      for (int lane = 0; lane < Lanes; ++lane) {
        const DigestWordArray words = LoadDigestWords(values[done + lane]);
        for (int i = 0; i < DigestWords; ++i) {
          lanes[i][lane] = words[i];
        }
      }
      LaneWords<Lanes> digest;
      Batch::Compress(lanes, digest);
      for (int lane = 0; lane < Lanes; ++lane) {
        DigestWordArray words;
        for (int i = 0; i < DigestWords; ++i) {
          words[i] = digest[i][lane];
        }
        digests[done + lane] = StoreDigestWords(words);
      }
    }
  }
};

}  // namespace codevault::crypto::sha384
