#pragma once

#include <stdexcept>

namespace codevault::text {

// Raised for a text of the wrong form: Base64 that does not decode, a malformed
// composite format. Carries one fixed message whatever the defect, so that no
// part of the offending input is echoed back.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace codevault::text
