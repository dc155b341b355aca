#include "crypto/sha384_kernel.hpp"

namespace codevault::crypto::sha384 {

const Kernel* Avx2Kernel() { return nullptr; }

}  // namespace codevault::crypto::sha384
