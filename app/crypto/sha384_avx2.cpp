// The AVX2 kernel: four dropped digests at once, one in each 64-bit lane of a 256-bit
// vector. Only these functions use AVX2; the rest of the program stays baseline x86-64.
#include "crypto/sha384_kernels.hpp"

namespace codevault::crypto::sha384 {

#if defined(__x86_64__)

namespace {

using FourLanes = std::uint64_t __attribute__((vector_size(32)));

__attribute__((target("avx2"))) std::uint64_t Avx2Fold(const ValueWords& value, int count) {
  int done = 0;
  const std::uint64_t fold = FoldBatches<FourLanes, 1>(value, count, done);
  return fold + PortableKernel.foldDigests(value, count - done);
}

bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace

const Kernel Avx2Kernel = {Sha384Kernel::Avx2, &ProcessorHasAvx2, &Avx2Fold};

#else

const Kernel Avx2Kernel = {Sha384Kernel::Avx2, [] { return false; }, nullptr};

#endif

}  // namespace codevault::crypto::sha384
