#pragma once

// Names the cases of a test run for every SHA-384 kernel (crypto::AllSha384Kernels)
// after their kernels; a kernel the processor lacks is skipped by the test itself.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "crypto/sha384.hpp"

namespace codevault::testing {

inline std::string Sha384KernelTestName(
    const ::testing::TestParamInfo<crypto::Sha384Kernel>& kernel) {
  return std::string(crypto::Sha384KernelName(kernel.param));
}

}  // namespace codevault::testing

namespace codevault::crypto {

// How GoogleTest prints a kernel parameter (found by argument-dependent lookup).
inline void PrintTo(Sha384Kernel kernel, std::ostream* out) { *out << Sha384KernelName(kernel); }

}  // namespace codevault::crypto
