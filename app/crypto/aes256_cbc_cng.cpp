// AES-256-CBC block decryption through Windows CNG (BCrypt).
#include <windows.h>
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <type_traits>

#include "crypto/aes256_cbc.hpp"
#include "crypto/cng_handles_windows.hpp"
#include "crypto/crypto_error.hpp"

namespace codevault::crypto {

namespace {

using cng::AlgorithmHandle;
using cng::KeyHandle;

void Check(NTSTATUS status, const char* what) {
  if (!BCRYPT_SUCCESS(status)) {
    throw CryptoError(what);
  }
}

AlgorithmHandle OpenAesCbc() {
  BCRYPT_ALG_HANDLE raw = nullptr;
  Check(BCryptOpenAlgorithmProvider(&raw, BCRYPT_AES_ALGORITHM, nullptr, 0),
        "cannot open the AES provider");
  AlgorithmHandle algorithm(raw);
  // The property takes the mode's name including its terminating NUL.
  Check(BCryptSetProperty(algorithm.get(), BCRYPT_CHAINING_MODE,
                          reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_CBC)),
                          sizeof(BCRYPT_CHAIN_MODE_CBC), 0),
        "cannot set up AES-256-CBC");
  return algorithm;
}

}  // namespace

std::vector<std::uint8_t> DecryptAes256CbcBlocks(std::span<const std::uint8_t, Aes256KeyLength> key,
                                                 std::span<const std::uint8_t, AesBlockLength> iv,
                                                 std::span<const std::uint8_t> ciphertext) {
  if (ciphertext.size() % AesBlockLength != 0) {
    throw CryptoError("ciphertext is not a whole number of blocks");
  }
  if (ciphertext.size() > ULONG_MAX) {
    throw CryptoError("ciphertext is too long");
  }
  std::vector<std::uint8_t> plaintext(ciphertext.size());
  if (ciphertext.empty()) {
    return plaintext;
  }

  const AlgorithmHandle algorithm = OpenAesCbc();
  BCRYPT_KEY_HANDLE rawKey = nullptr;
  Check(BCryptGenerateSymmetricKey(algorithm.get(), &rawKey, nullptr, 0,
                                   const_cast<PUCHAR>(key.data()), Aes256KeyLength, 0),
        "cannot make the AES key");
  const KeyHandle keyHandle(rawKey);

  // BCryptDecrypt updates the IV it is given, so it works on a copy.
  std::array<std::uint8_t, AesBlockLength> chainingValue{};
  std::copy(iv.begin(), iv.end(), chainingValue.begin());
  ULONG written = 0;
  // No padding flag: padding is tested and removed by our own code, the same way on every
  // platform.
  Check(BCryptDecrypt(keyHandle.get(), const_cast<PUCHAR>(ciphertext.data()),
                      static_cast<ULONG>(ciphertext.size()), nullptr, chainingValue.data(),
                      static_cast<ULONG>(chainingValue.size()), plaintext.data(),
                      static_cast<ULONG>(plaintext.size()), &written, 0),
        "AES-256-CBC decryption failed");
  if (written != ciphertext.size()) {
    throw CryptoError("AES-256-CBC decryption gave an unexpected length");
  }
  return plaintext;
}

}  // namespace codevault::crypto
