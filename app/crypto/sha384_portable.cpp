#include <cstdint>

#include "crypto/sha384_kernel.hpp"
#include "crypto/sha384_lanes.hpp"
#include "crypto/sha384_scalar.hpp"
#include "crypto/sha384_scheduled.hpp"

namespace codevault::crypto::sha384 {

namespace {

// The kernel operations for one way of rotating, inlined into functions built for the
// matching instruction set.
template <Rotates Rotate>
struct PortableOperations {
  using Lanes = LaneKernel<ScheduledCompressor<Rotate>>;

  CODEVAULT_ALWAYS_INLINE static Sha384Digest HashValue(const Sha384Digest& value) {
    return StoreDigestWords(ScheduledHashValueWords<Rotate>(LoadDigestWords(value)));
  }
};

using Baseline = PortableOperations<Rotates::Overwriting>;

Sha384Digest PortableHashValue(const Sha384Digest& value) { return Baseline::HashValue(value); }

std::uint64_t PortableHashAndFold(const Sha384Digest& value, int count) {
  return Baseline::Lanes::HashAndFold(value, count);
}

void PortableHashEach(const Sha384Digest* values, Sha384Digest* digests, int count) {
  Baseline::Lanes::HashEach(values, digests, count);
}

constexpr Kernel Portable{PortableHashValue, PortableHashAndFold, PortableHashEach};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// The same code built with BMI2, whose rotate leaves its operand intact: the copies that
// baseline x86-64 needs before each rotate go, and every sigma keeps its rotates side by
// side. Only these functions use BMI2; they run only on a processor that has it.
#define CODEVAULT_BMI2 __attribute__((target("bmi2")))

using WithBmi2 = PortableOperations<Rotates::Preserving>;

CODEVAULT_BMI2 Sha384Digest PortableBmi2HashValue(const Sha384Digest& value) {
  return WithBmi2::HashValue(value);
}

CODEVAULT_BMI2 std::uint64_t PortableBmi2HashAndFold(const Sha384Digest& value, int count) {
  return WithBmi2::Lanes::HashAndFold(value, count);
}

CODEVAULT_BMI2 void PortableBmi2HashEach(const Sha384Digest* values, Sha384Digest* digests,
                                         int count) {
  WithBmi2::Lanes::HashEach(values, digests, count);
}

constexpr Kernel PortableBmi2{PortableBmi2HashValue, PortableBmi2HashAndFold, PortableBmi2HashEach};

bool ProcessorHasBmi2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("bmi2");
}

#endif

}  // namespace

DigestWordArray PortableHashValueWords(const DigestWordArray& value) {
  return ScheduledHashValueWords<Rotates::Overwriting>(value);
}

const Kernel& PortableKernel() { return Portable; }

const Kernel* PortableBmi2Kernel() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool available = ProcessorHasBmi2();
  return available ? &PortableBmi2 : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace codevault::crypto::sha384
