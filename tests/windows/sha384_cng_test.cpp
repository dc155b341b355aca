// Our SHA-384 against the platform's, with every kernel this processor runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cng_sha384.hpp"
#include "crypto/sha384.hpp"
#include "support/sha384_kernel_params.hpp"

namespace codevault::crypto {
namespace {

using testing::CngSha384;

class Sha384AgainstCngTest : public ::testing::TestWithParam<Sha384Kernel> {
 protected:
  void SetUp() override {
    if (!Sha384::KernelAvailable(GetParam())) {
      GTEST_SKIP() << "kernel not available on this processor";
    }
    hasher_.UseKernel(GetParam());
  }

  Sha384 hasher_;
};

TEST_P(Sha384AgainstCngTest, MatchesForEveryLengthUpTo300) {
  // Lengths 0 to 300 cross every padding case: 111/112 and 239/240 bytes change the
  // number of blocks.
  std::mt19937 random(384);
  std::vector<std::uint8_t> data;
  for (std::size_t length = 0; length <= 300; ++length) {
    ASSERT_EQ(hasher_.ComputeHash(data), CngSha384(data)) << "length " << length;
    data.push_back(static_cast<std::uint8_t>(random()));
  }
}

TEST_P(Sha384AgainstCngTest, ChainOfDigestValuesMatches) {
  // The key derivation's shape: the digest of the previous 48-byte digest.
  Sha384Digest value = CngSha384(std::vector<std::uint8_t>{'6', '0', '4', '8', '1', '7'});
  for (int link = 0; link < 200; ++link) {
    const Sha384Digest expected = CngSha384(value);
    ASSERT_EQ(hasher_.ComputeHash(value), expected) << "link " << link;
    value = expected;
  }
}

TEST_P(Sha384AgainstCngTest, DiscardedDigestsRunAndLeaveTheObjectIntact) {
  // The dropped digests run in the widest lanes; on Windows their stack use is what can
  // go wrong, so run them and then check that ordinary digests still come out right.
  const Sha384Digest value = CngSha384(std::vector<std::uint8_t>{1, 2, 3});
  const std::uint64_t before = hasher_.ComputedDigestCount();
  hasher_.ComputeAndDiscard(value, 101);
  EXPECT_EQ(hasher_.ComputedDigestCount() - before, 101u);
  EXPECT_EQ(hasher_.ComputeHash(value), CngSha384(value));
}

INSTANTIATE_TEST_SUITE_P(Kernels, Sha384AgainstCngTest, ::testing::ValuesIn(AllSha384Kernels),
                         testing::Sha384KernelTestName);

}  // namespace
}  // namespace codevault::crypto
