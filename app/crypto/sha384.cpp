/*
 * Chooses the kernel that computes dropped digests and converts between digest bytes and
 * big-endian 64-bit words. The kernel is chosen once per process from a fastest-first list: the
 * first one the processor has whose folded sum matches the portable kernel's on a known value.
 * Each Sha384 object starts on that kernel, and UseKernel can move it to any available one.
 */
#include "crypto/sha384.hpp"

#include <stdexcept>

#include "crypto/sha384_kernels.hpp"

namespace codevault::crypto {

namespace sha384 {

namespace {

// Fastest first.
constexpr std::array<const Kernel*, 3> Kernels = {&Avx512Kernel, &Avx2Kernel, &PortableKernel};

// Once per process: the check computes a few dozen digests.
const Kernel& ChosenKernel() {
  static const Kernel& chosen = ChooseKernel(Kernels);
  return chosen;
}

ValueWords WordsOf(const Sha384Digest& value) {
  ValueWords words;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Word i comes from bytes 8i to 8i+7, read big-endian; for example, word 1 is read from bytes
    // 8 to 15.
    words[i] = LoadBigEndian(value.data() + 8 * i);
  }
  return words;
}

Sha384Digest BytesOf(const ValueWords& words) {
  Sha384Digest digest;
  for (std::size_t i = 0; i < words.size(); ++i) {
    StoreBigEndian(words[i], digest.data() + 8 * i);
  }
  return digest;
}

}  // namespace

const Kernel* FindKernel(Sha384Kernel kind) {
  for (const Kernel* kernel : Kernels) {
    // Unlike ChooseKernel, this runs no known-answer check, so any kernel the processor has is
    // returned.
    if (kernel->kind == kind && kernel->available()) {
      return kernel;
    }
  }
  return nullptr;
}

bool PassesKnownAnswerCheck(const Kernel& kernel) {
  // Any fixed value will do; these are the first digest words of SHA-384("abc").
  constexpr ValueWords value = {0xcb00753f45a35e8b, 0xb5a03d699ac65007, 0x272c32ab0eded163,
                                0x1a8b605a43ff5bed, 0x8086072ba1e7cc23, 0x58baeca134c825a7};
  // Two batches of the widest kernel's sixteen, one of its four, and one digest left over.
  constexpr int count = 2 * 16 + 4 + 1;
  // Only the folded sums are compared. For the four-lane kernel, the 37 digests are nine batches
  // of four plus one left for the portable code.
  return kernel.foldDigests(value, count) == PortableKernel.foldDigests(value, count);
}

const Kernel& ChooseKernel(std::span<const Kernel* const> fastestFirst) {
  for (const Kernel* kernel : fastestFirst) {
    if (kernel->available() && PassesKnownAnswerCheck(*kernel)) {
      return *kernel;
    }
  }
  // Reached only when no kernel in the given list both is available and passes the check.
  return PortableKernel;
}

}  // namespace sha384

std::string_view Sha384KernelName(Sha384Kernel kernel) {
  switch (kernel) {
    case Sha384Kernel::Portable:
      return "Portable";
    case Sha384Kernel::Avx2:
      return "Avx2";
    case Sha384Kernel::Avx512:
      return "Avx512";
  }
  // Reached for a value outside the three enumerators.
  return "Unknown";
}

Sha384::Sha384() : kernel_(&sha384::ChosenKernel()) {}

Sha384Digest Sha384::ComputeHash(std::span<const std::uint8_t> data) {
  return sha384::BytesOf(sha384::HashBytes(data));
}

Sha384Digest Sha384::ComputeHash(const Sha384Digest& value) {
  return sha384::BytesOf(sha384::HashValue(sha384::WordsOf(value)));
}

void Sha384::ComputeAndDiscard(const Sha384Digest& value, int count) {
  if (count < 0) {
    throw std::invalid_argument("the number of digests to compute is negative");
  }
  // The sum wraps modulo 2^64.
  discardedDigestSum_ += kernel_->foldDigests(sha384::WordsOf(value), count);
}

void Sha384::UseKernel(Sha384Kernel kernel) {
  const sha384::Kernel* found = sha384::FindKernel(kernel);
  if (found == nullptr) {
    throw std::invalid_argument("this SHA-384 kernel is not available on this processor");
  }
  // The kernel is replaced only after the lookup succeeds, so a throw leaves the object on its old
  // kernel.
  kernel_ = found;
}

Sha384Kernel Sha384::ActiveKernel() const { return kernel_->kind; }

bool Sha384::KernelAvailable(Sha384Kernel kernel) { return sha384::FindKernel(kernel) != nullptr; }

}  // namespace codevault::crypto
