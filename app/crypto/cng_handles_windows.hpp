#pragma once

// Owning handles for Windows CNG objects, so every provider, key and hash is released on
// every way out.
#include <windows.h>
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <memory>
#include <type_traits>

namespace codevault::crypto::cng {

struct AlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE handle) const noexcept {
    BCryptCloseAlgorithmProvider(handle, 0);
  }
};
struct KeyDestroyer {
  void operator()(BCRYPT_KEY_HANDLE handle) const noexcept { BCryptDestroyKey(handle); }
};
struct HashDestroyer {
  void operator()(BCRYPT_HASH_HANDLE handle) const noexcept { BCryptDestroyHash(handle); }
};

using AlgorithmHandle = std::unique_ptr<std::remove_pointer_t<BCRYPT_ALG_HANDLE>, AlgorithmCloser>;
using KeyHandle = std::unique_ptr<std::remove_pointer_t<BCRYPT_KEY_HANDLE>, KeyDestroyer>;
using HashHandle = std::unique_ptr<std::remove_pointer_t<BCRYPT_HASH_HANDLE>, HashDestroyer>;

}  // namespace codevault::crypto::cng
