#pragma once

#include <stdexcept>

namespace codevault::crypto {

// Raised when a cipher operation cannot be carried out: bad lengths, bad padding, or a
// failure inside the platform's cipher library.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace codevault::crypto
