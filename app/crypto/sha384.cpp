#include "crypto/sha384.hpp"
#include <stdexcept>
namespace codevault::crypto {
Sha384::Sha384() = default;
Sha384Digest Sha384::ComputeHash(std::span<const std::uint8_t>) { throw std::logic_error("placeholder"); }
Sha384Digest Sha384::ComputeHash(const Sha384Digest&) { throw std::logic_error("placeholder"); }
void Sha384::ComputeAndDiscard(const Sha384Digest&, int) { throw std::logic_error("placeholder"); }
}  // namespace codevault::crypto
