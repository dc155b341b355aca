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

// The instruction sets the dropped digests can be computed with.
enum class Sha384Kernel {
  Portable,  // any processor: one digest at a time
  Avx2,      // x86-64 with AVX2: four digests at once
  Avx512,    // x86-64 with AVX-512 F and VL: sixteen digests at once
};

inline constexpr std::array<Sha384Kernel, 3> AllSha384Kernels = {
    Sha384Kernel::Portable, Sha384Kernel::Avx2, Sha384Kernel::Avx512};

// The kernel's name in letters and digits only, for reports and test names.
std::string_view Sha384KernelName(Sha384Kernel kernel);

// SHA-384 (FIPS 180-4). Every computation starts from the initial state and leaves the
// object in it; a returned digest is a value of its own.
//
// Besides the digest of any byte sequence, the object offers the two shapes the key
// derivation needs: the digest of one 48-byte value, and a batch of digests of one
// 48-byte value computed in full and dropped.
class Sha384 {
 public:
  // Computes the dropped digests with the fastest kernel this processor has that gives
  // the right answers on a known value (checked once per process).
  Sha384();

  Sha384Digest ComputeHash(std::span<const std::uint8_t> data);
  Sha384Digest ComputeHash(const Sha384Digest& value);

  // Computes `count` digests of `value` and drops them. Throws std::invalid_argument for a
  // negative count.
  void ComputeAndDiscard(const Sha384Digest& value, int count);

  // The sum, modulo 2^64, of every 64-bit word (read big-endian) of every digest that
  // ComputeAndDiscard has dropped. It depends on each of them, so the optimiser cannot
  // skip one, and tests can check from it that each was computed in full.
  [[nodiscard]] std::uint64_t DiscardedDigestSum() const { return discardedDigestSum_; }

  // Switches this object to another kernel, so tests and the benchmark can run each one
  // on any machine that has it. Throws std::invalid_argument when it is unavailable.
  void UseKernel(Sha384Kernel kernel);
  [[nodiscard]] Sha384Kernel ActiveKernel() const;
  [[nodiscard]] static bool KernelAvailable(Sha384Kernel kernel);

 private:
  const sha384::Kernel* kernel_;
  std::uint64_t discardedDigestSum_ = 0;
};

}  // namespace codevault::crypto
