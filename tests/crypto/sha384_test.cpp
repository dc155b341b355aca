#include "crypto/sha384.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/openssl_sha384.hpp"
#include "support/sha384_kernel_params.hpp"

namespace codevault::crypto {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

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
    EXPECT_EQ(Hex(hasher.ComputeHash(Bytes(example.message))), example.digest) << example.message;
  }
}

// Every length up to past two blocks crosses each padding case: the marker and length
// fitting in the last block, spilling into a new one, and whole blocks.
TEST(Sha384, MatchesOpenSslForEveryLengthUpTo300) {
  std::vector<std::uint8_t> message(300);
  for (std::size_t i = 0; i < message.size(); ++i) {
    message[i] = static_cast<std::uint8_t>(i * 131 + 7);
  }
  Sha384 hasher;
  for (std::size_t length = 0; length <= message.size(); ++length) {
    const std::span<const std::uint8_t> data(message.data(), length);
    EXPECT_EQ(hasher.ComputeHash(data), OpenSslSha384(data)) << "length " << length;
  }
}

// Each kernel is run wherever the processor supports it, so the portable one is checked
// on machines that would otherwise always pick the AVX2 one.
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

TEST_P(Sha384KernelTest, BothOverloadsMatchOpenSslOnRandomValues) {
  for (const Sha384Digest& value : RandomValues(200)) {
    const Sha384Digest expected = OpenSslSha384(value);
    EXPECT_EQ(hasher.ComputeHash(value), expected);
    EXPECT_EQ(hasher.ComputeHash(std::span<const std::uint8_t>(value)), expected);
  }
}

TEST_P(Sha384KernelTest, ChainOfDigestsMatchesOpenSsl) {
  Sha384Digest value = hasher.ComputeHash(Bytes("123456"));
  Sha384Digest expected = OpenSslSha384(Bytes("123456"));
  for (int round = 0; round < 1000; ++round) {
    hasher.ComputeAndDiscard(value, 3);
    value = hasher.ComputeHash(value);
    expected = OpenSslSha384(expected);
  }
  EXPECT_EQ(value, expected);
}

// Counts that are and are not whole batches of the wide kernel, so its remainder path is
// counted too.
TEST_P(Sha384KernelTest, CountsEveryDigestExactly) {
  const Sha384Digest value = RandomValues(1)[0];
  std::uint64_t expected = 0;
  for (int count : {0, 1, 2, 3, 4, 5, 7, 8, 99, 100, 101}) {
    hasher.ComputeAndDiscard(value, count);
    expected += static_cast<std::uint64_t>(count);
    EXPECT_EQ(hasher.ComputedDigestCount(), expected) << "count " << count;
  }
  hasher.ComputeHash(value);
  hasher.ComputeHash(Bytes("abc"));
  EXPECT_EQ(hasher.ComputedDigestCount(), expected + 2);
}

TEST_P(Sha384KernelTest, RejectsNegativeCountWithoutCounting) {
  EXPECT_THROW(hasher.ComputeAndDiscard(Sha384Digest{}, -1), std::invalid_argument);
  EXPECT_EQ(hasher.ComputedDigestCount(), 0U);
}

// A digest must not depend on what the object computed before it.
TEST_P(Sha384KernelTest, StartsEveryDigestFromTheInitialState) {
  const std::vector<Sha384Digest> values = RandomValues(2);
  const Sha384Digest first = hasher.ComputeHash(values[0]);
  const Sha384Digest firstOfBytes = hasher.ComputeHash(Bytes("a message of some length"));
  hasher.ComputeHash(values[1]);
  hasher.ComputeAndDiscard(values[1], 9);
  hasher.ComputeHash(Bytes("something else"));
  EXPECT_EQ(hasher.ComputeHash(values[0]), first);
  EXPECT_EQ(hasher.ComputeHash(Bytes("a message of some length")), firstOfBytes);
}

INSTANTIATE_TEST_SUITE_P(Kernels, Sha384KernelTest, ::testing::ValuesIn(AllSha384Kernels),
                         testing::Sha384KernelTestName);

}  // namespace
}  // namespace codevault::crypto
