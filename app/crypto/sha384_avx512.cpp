#include "crypto/sha384_kernel.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "crypto/sha384_lanes.hpp"

namespace codevault::crypto::sha384 {

namespace {

// Four lanes in 256-bit registers, as in the AVX2 kernel, but with AVX-512's vector
// rotate and three-way logic, which roughly halve the instructions per round. Only these
// functions use AVX-512 (F and VL) and BMI2; the kernel is chosen only on a processor
// that has them.
#define CODEVAULT_AVX512 __attribute__((target("avx512f,avx512vl,bmi2")))

constexpr int Avx512Lanes = 4;
using Lanes = LaneKernel<Avx512Lanes>;

CODEVAULT_AVX512 Sha384Digest Avx512HashValue(const Sha384Digest& value) {
  return Lanes::HashValue(value);
}

CODEVAULT_AVX512 std::uint64_t Avx512HashAndFold(const Sha384Digest& value, int count) {
  return Lanes::HashAndFold(value, count);
}

CODEVAULT_AVX512 void Avx512HashLanes(const Sha384Digest* values, Sha384Digest* digests) {
  Lanes::HashLanes(values, digests);
}

constexpr Kernel Avx512{Avx512HashValue, Avx512HashAndFold, Avx512Lanes, Avx512HashLanes};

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
