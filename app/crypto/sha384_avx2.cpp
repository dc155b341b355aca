#include "crypto/sha384_kernel.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "crypto/sha384_kernel_definition.hpp"

namespace codevault::crypto::sha384 {

namespace {

// Only these functions use AVX2 and BMI2; the rest of the program stays baseline
// x86-64, and the kernel is chosen only on a processor that has both. The chained digest
// uses the portable kernel's compression, here with BMI2's rotate and AVX's
// three-operand vector instructions.
#define CODEVAULT_AVX2 __attribute__((target("avx2,bmi2")))

// Four digests in the four 64-bit lanes of one AVX2 register set; a remainder below four
// goes through the portable kernel.
using Lanes = LaneKernel<LaneCompressor<LaneVector<4>>>;

CODEVAULT_DEFINE_SHA384_KERNEL(Avx2, CODEVAULT_AVX2, Rotates::Preserving, Lanes);

bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
}

}  // namespace

const Kernel* Avx2Kernel() {
  static const bool available = ProcessorHasAvx2();
  return available ? &Avx2 : nullptr;
}

}  // namespace codevault::crypto::sha384

#else

namespace codevault::crypto::sha384 {
const Kernel* Avx2Kernel() { return nullptr; }
}  // namespace codevault::crypto::sha384

#endif
