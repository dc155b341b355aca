// The AVX-512 kernel: sixteen dropped digests at once, in two blocks of eight 64-bit lanes
// computed side by side (AVX-512's 32 registers hold both), then four lanes for a
// remainder of four or more. AVX-512 rotates a vector in one instruction and does three-way
// logic in one. Only these functions use AVX-512 (F and VL).
#include "crypto/sha384_kernels.hpp"

namespace codevault::crypto::sha384 {

#if defined(__x86_64__)

namespace {

using EightLanes = std::uint64_t __attribute__((vector_size(64)));
using FourLanes = std::uint64_t __attribute__((vector_size(32)));

__attribute__((target("avx512f,avx512vl"))) std::uint64_t Avx512Fold(const ValueWords& value,
                                                                     int count) {
  int done = 0;
  std::uint64_t fold = FoldBatches<EightLanes, 2>(value, count, done);
  fold += FoldBatches<FourLanes, 1>(value, count, done);
  return fold + PortableKernel.foldDigests(value, count - done);
}

bool ProcessorHasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

}  // namespace

const Kernel Avx512Kernel = {Sha384Kernel::Avx512, &ProcessorHasAvx512, &Avx512Fold};

#else

const Kernel Avx512Kernel = {Sha384Kernel::Avx512, [] { return false; }, nullptr};

#endif

}  // namespace codevault::crypto::sha384
