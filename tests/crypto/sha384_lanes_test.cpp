#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "crypto/openssl_sha384.hpp"
#include "crypto/sha384_kernel.hpp"

namespace codevault::crypto::sha384 {
namespace {

class Sha384LanesTest : public testing::TestWithParam<Sha384Kernel> {};

// A different value in every lane catches lanes mixed up or a word put in the wrong
// lane, which the derivation (all lanes hashing one value) could never show.
TEST_P(Sha384LanesTest, EachLaneMatchesOpenSslForItsOwnValue) {
  const Kernel* kernel = FindKernel(GetParam());
  if (kernel == nullptr) {
    GTEST_SKIP() << "kernel not available on this processor";
  }
  std::mt19937_64 random(48);
  const auto lanes = static_cast<std::size_t>(kernel->lanes);
  std::vector<Sha384Digest> values(lanes);
  std::vector<Sha384Digest> digests(lanes);
  for (int batch = 0; batch < 100; ++batch) {
    for (Sha384Digest& value : values) {
      for (std::uint8_t& byte : value) {
        byte = static_cast<std::uint8_t>(random());
      }
    }
    kernel->hashLanes(values.data(), digests.data());
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      EXPECT_EQ(digests[lane], OpenSslSha384(values[lane]))
          << "batch " << batch << " lane " << lane;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Sha384LanesTest,
                         testing::Values(Sha384Kernel::Portable, Sha384Kernel::Avx2,
                                         Sha384Kernel::Avx512));

}  // namespace
}  // namespace codevault::crypto::sha384
