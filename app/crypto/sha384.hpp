#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace codevault::crypto {

inline constexpr std::size_t Sha384DigestLength = 48;
using Sha384Digest = std::array<std::uint8_t, Sha384DigestLength>;

namespace sha384 {
struct Kernel;
}

// The instruction sets a Sha384 object can compute with.
enum class Sha384Kernel {
  Portable,      // plain C++, any processor: scalar rounds, the schedule in 128-bit vectors
  PortableBmi2,  // the same built for x86-64 with BMI2, whose rotate keeps its operand
  Avx2,          // x86-64 with AVX2 and BMI2: four dropped digests at once
  Avx512,        // x86-64 with AVX-512 F and VL and BMI2: two streams of eight dropped digests
};

inline constexpr std::array<Sha384Kernel, 4> AllSha384Kernels = {
    Sha384Kernel::Portable, Sha384Kernel::PortableBmi2, Sha384Kernel::Avx2, Sha384Kernel::Avx512};

// The kernel's name in letters and digits only, for reports and test names.
std::string_view Sha384KernelName(Sha384Kernel kernel);

// SHA-384 (FIPS 180-4). Every computation starts from the initial state and leaves the
// object in it; a returned digest is a value of its own.
//
// Besides the general digest of any byte sequence, the object offers the two shapes
// the key derivation needs: the digest of one 48-byte value (a single padded block),
// and a batch of digests of one 48-byte value computed in full and dropped.
//
// A new object computes with the fastest kernel this processor supports; every kernel
// gives the same results.
class Sha384 {
 public:
  Sha384();

  Sha384Digest ComputeHash(std::span<const std::uint8_t> data);
  Sha384Digest ComputeHash(const Sha384Digest& value);

  // Computes `count` digests of `value` and drops them. The results feed an internal
  // sink so that no optimiser can prove the work unused. Throws std::invalid_argument
  // for a negative count.
  void ComputeAndDiscard(const Sha384Digest& value, int count);

  // How many digests this object has computed since it was made; lets tests prove the
  // amount of work.
  [[nodiscard]] std::uint64_t ComputedDigestCount() const { return computedDigestCount_; }

  // Switches this object to another kernel, so tests and the benchmark can run each one
  // on any machine that supports it. Throws std::invalid_argument when it is unavailable.
  void UseKernel(Sha384Kernel kernel);
  [[nodiscard]] Sha384Kernel ActiveKernel() const { return activeKernel_; }
  [[nodiscard]] static bool KernelAvailable(Sha384Kernel kernel);

 private:
  const sha384::Kernel* kernel_;
  Sha384Kernel activeKernel_;
  std::uint64_t computedDigestCount_ = 0;
  std::uint64_t discardSink_ = 0;
};

}  // namespace codevault::crypto
