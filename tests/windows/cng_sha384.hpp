#pragma once

#include <cstdint>
#include <span>

#include "crypto/sha384.hpp"

namespace codevault::testing {

// The reference digest, from Windows CNG (BCRYPT_SHA384_ALGORITHM).
crypto::Sha384Digest CngSha384(std::span<const std::uint8_t> data);

}  // namespace codevault::testing
