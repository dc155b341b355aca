#include "crypto/sha384_kernel_definition.hpp"

namespace codevault::crypto::sha384 {

namespace {

// Baseline x86-64 (or whatever the program is built for): no target attributes.
CODEVAULT_DEFINE_SHA384_KERNEL(Portable, , Rotates::Overwriting,
                               LaneKernel<ScheduledCompressor<Rotates::Overwriting>>);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// The same code built with BMI2, whose rotate leaves its operand intact: the copies that
// baseline x86-64 needs before each rotate go, and every sigma keeps its rotates side by
// side. Only these functions use BMI2; they run only on a processor that has it.
#define CODEVAULT_BMI2 __attribute__((target("bmi2")))

CODEVAULT_DEFINE_SHA384_KERNEL(PortableBmi2, CODEVAULT_BMI2, Rotates::Preserving,
                               LaneKernel<ScheduledCompressor<Rotates::Preserving>>);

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
