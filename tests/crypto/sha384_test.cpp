// Our SHA-384 against the reference library (OpenSSL natively, CNG on Windows), with every
// kernel this processor has; and the check that keeps a wrong kernel from being chosen.
#include "crypto/sha384.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/sha384_kernels.hpp"
#include "support/reference_sha384.hpp"
#include "support/sha384_kernel_params.hpp"

namespace codevault::crypto {
namespace {

using testing::AsBytes;
using testing::DigestWordSum;
using testing::ReferenceSha384;

std::string Hex(const Sha384Digest& digest) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t byte : digest) {
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0x0f];
  }
  return hex;
}

std::vector<Sha384Digest> RandomValues(int count) {
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<Sha384Digest> values(static_cast<std::size_t>(count));
  for (Sha384Digest& value : values) {
    for (std::uint8_t& b : value) {
      b = static_cast<std::uint8_t>(byte(random));
    }
  }
  return values;
}

TEST(Sha384, MatchesTheNistExamples) {
  struct Example {
    std::string_view message;
    std::string_view digest;
  };
  const Example examples[] = {
      {"abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
       "8086072ba1e7cc2358baeca134c825a7"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
       "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712"
       "fcc7c71a557e2db966c3e9fa91746039"},
  };
  Sha384 hasher;
  for (const Example& example : examples) {
    EXPECT_EQ(Hex(hasher.ComputeHash(AsBytes(example.message))), example.digest) << example.message;
  }
}

// Every length up to past two blocks crosses each padding case: the marker and length
// fitting in the last block (up to 111 bytes in it), spilling into a new one, and whole
// blocks.
TEST(Sha384, MatchesTheReferenceForEveryLengthUpTo300) {
  std::vector<std::uint8_t> message(300);
  for (std::size_t i = 0; i < message.size(); ++i) {
    message[i] = static_cast<std::uint8_t>(i * 131 + 7);
  }
  Sha384 hasher;
  for (std::size_t length = 0; length <= message.size(); ++length) {
    const std::span<const std::uint8_t> data(message.data(), length);
    EXPECT_EQ(hasher.ComputeHash(data), ReferenceSha384(data)) << "length " << length;
  }
}

TEST(Sha384, DigestOfAValueMatchesTheReferenceAlongAChain) {
  Sha384 hasher;
  for (const Sha384Digest& value : RandomValues(100)) {
    EXPECT_EQ(hasher.ComputeHash(value), ReferenceSha384(value));
  }
  // The key derivation's shape: each link hashes the digest before it.
  Sha384Digest value = hasher.ComputeHash(AsBytes("123456"));
  Sha384Digest expected = ReferenceSha384(AsBytes("123456"));
  for (int link = 0; link < 1000; ++link) {
    value = hasher.ComputeHash(value);
    expected = ReferenceSha384(expected);
  }
  EXPECT_EQ(value, expected);
}

TEST(Sha384, ChoosesTheFastestKernelThisProcessorHas) {
  Sha384Kernel fastest = Sha384Kernel::Portable;
  for (const Sha384Kernel kernel : AllSha384Kernels) {  // slowest first
    if (Sha384::KernelAvailable(kernel)) {
      fastest = kernel;
    }
  }
  EXPECT_EQ(Sha384().ActiveKernel(), fastest);
}

// Each kernel is run wherever the processor has it, so the slower ones are checked on
// machines that would always pick a faster one.
class Sha384KernelTest : public ::testing::TestWithParam<Sha384Kernel> {
 protected:
  void SetUp() override {
    if (!Sha384::KernelAvailable(GetParam())) {
      GTEST_SKIP() << "kernel not available on this processor";
    }
    hasher.UseKernel(GetParam());
  }

  Sha384 hasher;
};

// Every dropped digest adds its own words to the sum, so a kernel that skipped a digest or
// computed one wrongly would be off. The counts fill the kernels' batches (16 and 4 lanes,
// or 1) and leave each remainder, so every batch width runs. All digests of one call are
// of one value, so this cannot tell a kernel that computed one digest and multiplied its
// words from one that computed them all: HideFromOptimiser keeps the compiler from making
// that shortcut, and a kernel written that way would show in the benchmark.
TEST_P(Sha384KernelTest, ComputesEveryDroppedDigestInFull) {
  for (const Sha384Digest& value : RandomValues(20)) {
    const std::uint64_t digestSum = DigestWordSum(ReferenceSha384(value));
    for (const int count : {0, 1, 3, 4, 5, 15, 16, 17, 20, 21, 33, 100}) {
      const std::uint64_t before = hasher.DiscardedDigestSum();
      hasher.ComputeAndDiscard(value, count);
      EXPECT_EQ(hasher.DiscardedDigestSum() - before, static_cast<std::uint64_t>(count) * digestSum)
          << "count " << count;
    }
  }
}

TEST_P(Sha384KernelTest, RejectsANegativeCountAndComputesNothing) {
  EXPECT_THROW(hasher.ComputeAndDiscard(Sha384Digest{}, -1), std::invalid_argument);
  EXPECT_EQ(hasher.DiscardedDigestSum(), 0U);
}

// A digest must not depend on what the object computed before it.
TEST_P(Sha384KernelTest, StartsEveryDigestFromTheInitialState) {
  const std::vector<Sha384Digest> values = RandomValues(2);
  hasher.ComputeHash(AsBytes("a message of some length"));
  hasher.ComputeAndDiscard(values[1], 9);
  EXPECT_EQ(hasher.ComputeHash(values[0]), ReferenceSha384(values[0]));
  hasher.ComputeHash(values[1]);
  hasher.ComputeAndDiscard(values[1], 21);
  EXPECT_EQ(hasher.ComputeHash(AsBytes("abc")), ReferenceSha384(AsBytes("abc")));
}

TEST_P(Sha384KernelTest, PassesTheKnownAnswerCheck) {
  EXPECT_TRUE(sha384::PassesKnownAnswerCheck(*sha384::FindKernel(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Kernels, Sha384KernelTest, ::testing::ValuesIn(AllSha384Kernels),
                         testing::Sha384KernelTestName);

// Kernels that are wrong in the ways a miscompiled or mistaken one would be.
std::uint64_t SkipsOneDigest(const sha384::ValueWords& value, int count) {
  return sha384::PortableKernel.foldDigests(value, count > 0 ? count - 1 : 0);
}
std::uint64_t WrongInOneBit(const sha384::ValueWords& value, int count) {
  return sha384::PortableKernel.foldDigests(value, count) ^ 1U;
}
bool Present() { return true; }

TEST(Sha384KernelChoice, RefusesAKernelThatGivesWrongAnswers) {
  const sha384::Kernel skipping{Sha384Kernel::Avx512, &Present, &SkipsOneDigest};
  const sha384::Kernel wrong{Sha384Kernel::Avx2, &Present, &WrongInOneBit};
  EXPECT_FALSE(sha384::PassesKnownAnswerCheck(skipping));
  EXPECT_FALSE(sha384::PassesKnownAnswerCheck(wrong));
  const std::vector<const sha384::Kernel*> candidates = {&skipping, &wrong,
                                                         &sha384::PortableKernel};
  EXPECT_EQ(&sha384::ChooseKernel(candidates), &sha384::PortableKernel);
  EXPECT_EQ(&sha384::ChooseKernel(std::vector<const sha384::Kernel*>{&wrong}),
            &sha384::PortableKernel);
}

TEST(Sha384KernelChoice, SkipsAKernelTheProcessorLacksAndTakesTheFirstGoodOne) {
  // Right answers, but the processor lacks its instructions: it must not be run at all.
  const sha384::Kernel absent{Sha384Kernel::Avx512, [] { return false; },
                              sha384::PortableKernel.foldDigests};
  const sha384::Kernel good{Sha384Kernel::Avx2, &Present, sha384::PortableKernel.foldDigests};
  const std::vector<const sha384::Kernel*> candidates = {&absent, &good, &sha384::PortableKernel};
  EXPECT_EQ(&sha384::ChooseKernel(candidates), &good);
}

}  // namespace
}  // namespace codevault::crypto
