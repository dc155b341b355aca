#include "crypto/sha384.hpp"

#include <stdexcept>

#include "crypto/sha384_kernel.hpp"

namespace codevault::crypto {

namespace sha384 {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): mutable by design
volatile std::uint64_t OpaqueZero = 0;

const Kernel* FindKernel(Sha384Kernel kind) {
  switch (kind) {
    case Sha384Kernel::Portable:
      return &PortableKernel();
    case Sha384Kernel::PortableBmi2:
      return PortableBmi2Kernel();
    case Sha384Kernel::Avx2:
      return Avx2Kernel();
    case Sha384Kernel::Avx512:
      return Avx512Kernel();
  }
  return nullptr;
}

}  // namespace sha384

namespace {

Sha384Kernel FastestKernel() {
  for (Sha384Kernel kind : {Sha384Kernel::Avx512, Sha384Kernel::Avx2, Sha384Kernel::PortableBmi2}) {
    if (Sha384::KernelAvailable(kind)) {
      return kind;
    }
  }
  return Sha384Kernel::Portable;
}

}  // namespace

std::string_view Sha384KernelName(Sha384Kernel kernel) {
  switch (kernel) {
    case Sha384Kernel::Portable:
      return "Portable";
    case Sha384Kernel::PortableBmi2:
      return "PortableBmi2";
    case Sha384Kernel::Avx2:
      return "Avx2";
    case Sha384Kernel::Avx512:
      return "Avx512";
  }
  return "Unknown";
}

Sha384::Sha384() : kernel_(sha384::FindKernel(FastestKernel())), activeKernel_(FastestKernel()) {}

Sha384Digest Sha384::ComputeHash(std::span<const std::uint8_t> data) {
  Sha384Digest digest = sha384::HashBytes(data);
  ++computedDigestCount_;
  return digest;
}

Sha384Digest Sha384::ComputeHash(const Sha384Digest& value) {
  Sha384Digest digest = kernel_->hashValue(value);
  ++computedDigestCount_;
  return digest;
}

void Sha384::ComputeAndDiscard(const Sha384Digest& value, int count) {
  if (count < 0) {
    throw std::invalid_argument("the number of digests to compute is negative");
  }
  // The sum lands in a member of an object that outlives the call, so the work behind it
  // cannot be dropped as unused.
  discardSink_ += kernel_->hashAndFold(value, count);
  computedDigestCount_ += static_cast<std::uint64_t>(count);
}

void Sha384::UseKernel(Sha384Kernel kernel) {
  const sha384::Kernel* found = sha384::FindKernel(kernel);
  if (found == nullptr) {
    throw std::invalid_argument("this SHA-384 kernel is not available on this processor");
  }
  kernel_ = found;
  activeKernel_ = kernel;
}

bool Sha384::KernelAvailable(Sha384Kernel kernel) { return sha384::FindKernel(kernel) != nullptr; }

}  // namespace codevault::crypto
