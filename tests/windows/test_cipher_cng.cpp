// The test cipher of tests/support through Windows CNG: encryption, which the program
// never uses, as the independent side of its decryption tests.
#include <windows.h>
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "crypto/cng_handles_windows.hpp"
#include "support/test_cipher.hpp"

namespace codevault::testing {

namespace {

void Check(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) {
    throw std::runtime_error("test encryption failed");
  }
}

}  // namespace

Bytes EncryptBlocks(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> blocks) {
  // Only 32-byte (AES-256) keys, 16-byte IVs and whole 16-byte blocks pass. No padding flag is
  // given, so a 20-byte input is rejected here rather than by CNG.
  if (key.size() != 32 || iv.size() != 16 || blocks.size() % 16 != 0) {
    throw std::runtime_error("test encryption failed");
  }
  // Empty input returns an empty result without opening a provider.
  if (blocks.empty()) {
    return {};
  }
  BCRYPT_ALG_HANDLE rawAlgorithm = nullptr;
  Check(BCryptOpenAlgorithmProvider(&rawAlgorithm, BCRYPT_AES_ALGORITHM, nullptr, 0));
  const crypto::cng::AlgorithmHandle algorithm(rawAlgorithm);
  // The property length includes the terminating wide null, which sizeof on the string literal
  // counts.
  Check(BCryptSetProperty(algorithm.get(), BCRYPT_CHAINING_MODE,
                          reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_CBC)),
                          sizeof(BCRYPT_CHAIN_MODE_CBC), 0));
  BCRYPT_KEY_HANDLE rawKey = nullptr;
  Check(BCryptGenerateSymmetricKey(algorithm.get(), &rawKey, nullptr, 0,
                                   const_cast<PUCHAR>(key.data()), static_cast<ULONG>(key.size()),
                                   0));
  const crypto::cng::KeyHandle keyHandle(rawKey);
  // BCryptEncrypt overwrites the IV buffer with the last ciphertext block, so it gets a writable
  // copy instead of the caller's span.
  Bytes chainingValue(iv.begin(), iv.end());
  Bytes out(blocks.size());
  ULONG written = 0;
  Check(BCryptEncrypt(keyHandle.get(), const_cast<PUCHAR>(blocks.data()),
                      static_cast<ULONG>(blocks.size()), nullptr, chainingValue.data(),
                      static_cast<ULONG>(chainingValue.size()), out.data(),
                      static_cast<ULONG>(out.size()), &written, 0));
  // Without padding, written equals the input length: for example, 48 bytes in gives 48 bytes out.
  out.resize(written);
  return out;
}

}  // namespace codevault::testing
