#include "crypto/sha384_kernel.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "crypto/sha384_lanes.hpp"
#include "crypto/sha384_scheduled.hpp"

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

CODEVAULT_AVX2 Sha384Digest Avx2HashValue(const Sha384Digest& value) {
  return StoreDigestWords(ScheduledHashValueWords<Rotates::Preserving>(LoadDigestWords(value)));
}

CODEVAULT_AVX2 std::uint64_t Avx2HashAndFold(const Sha384Digest& value, int count) {
  return Lanes::HashAndFold(value, count);
}

CODEVAULT_AVX2 void Avx2HashEach(const Sha384Digest* values, Sha384Digest* digests, int count) {
  Lanes::HashEach(values, digests, count);
}

constexpr Kernel Avx2{Avx2HashValue, Avx2HashAndFold, Avx2HashEach};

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
