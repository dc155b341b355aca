#include "crypto/sha384_kernel.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "crypto/sha384_kernel_definition.hpp"

namespace codevault::crypto::sha384 {

namespace {

// AVX-512's vector rotate and three-way logic roughly halve the instructions per round,
// and its 512-bit registers hold eight lanes. Only these functions use AVX-512 (F and VL)
// and BMI2; the kernel is chosen only on a processor that has them.
#define CODEVAULT_AVX512 __attribute__((target("avx512f,avx512vl,bmi2")))

// Sixteen digests per batch: two interleaved streams of eight lanes in 512-bit registers
// (AVX-512's 32 registers hold both), then four lanes for a remainder of four or more,
// then the portable kernel.
using Lanes =
    LaneKernel<LaneCompressor<LaneVector<8>, LaneVector<8>>, LaneCompressor<LaneVector<4>>>;

CODEVAULT_DEFINE_SHA384_KERNEL(Avx512, CODEVAULT_AVX512, Rotates::Preserving, Lanes);

bool ProcessorHasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("bmi2");
}

}  // namespace

const Kernel* Avx512Kernel() {
  static const bool available = ProcessorHasAvx512();
  return available ? &Avx512 : nullptr;
}

}  // namespace codevault::crypto::sha384

#else

namespace codevault::crypto::sha384 {
const Kernel* Avx512Kernel() { return nullptr; }
}  // namespace codevault::crypto::sha384

#endif
