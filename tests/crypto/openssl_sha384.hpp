#pragma once

#include <cstdint>
#include <span>

#include "crypto/sha384.hpp"

namespace codevault::crypto {

// The reference digest, from OpenSSL's EVP interface.
Sha384Digest OpenSslSha384(std::span<const std::uint8_t> data);

}  // namespace codevault::crypto
