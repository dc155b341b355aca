#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "crypto/openssl_sha384.hpp"
#include "crypto/sha384_kernel.hpp"
#include "support/sha384_kernel_params.hpp"

namespace codevault::crypto::sha384 {
namespace {

class Sha384LanesTest : public ::testing::TestWithParam<Sha384Kernel> {};

// A different value in every lane catches lanes mixed up or a word put in the wrong
// lane, which the derivation (all lanes hashing one value) could never show. The counts
// cover whole batches of every width a kernel uses, and every remainder after them.
TEST_P(Sha384LanesTest, EachLaneMatchesOpenSslForItsOwnValue) {
  const Kernel* kernel = FindKernel(GetParam());
  if (kernel == nullptr) {
    GTEST_SKIP() << "kernel not available on this processor";
  }
  std::mt19937_64 random(48);
  for (int count = 1; count <= 24; ++count) {
    std::vector<Sha384Digest> values(static_cast<std::size_t>(count));
    for (Sha384Digest& value : values) {
      for (std::uint8_t& byte : value) {
        byte = static_cast<std::uint8_t>(random());
      }
    }
    std::vector<Sha384Digest> digests(values.size());
    kernel->hashEach(values.data(), digests.data(), count);
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(digests[i], OpenSslSha384(values[i])) << "count " << count << " value " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Sha384LanesTest, ::testing::ValuesIn(AllSha384Kernels),
                         testing::Sha384KernelTestName);

}  // namespace
}  // namespace codevault::crypto::sha384
