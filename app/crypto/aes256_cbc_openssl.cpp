// AES-256-CBC block decryption through OpenSSL's libcrypto.
#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "crypto/aes256_cbc.hpp"
#include "crypto/crypto_error.hpp"

namespace codevault::crypto {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// EVP calls report success as 1, so any other result becomes a CryptoError carrying the given
// text.
void Check(int result, const char* what) {
  if (result != 1) {
    throw CryptoError(what);
  }
}

}  // namespace

std::vector<std::uint8_t> DecryptAes256CbcBlocks(std::span<const std::uint8_t, Aes256KeyLength> key,
                                                 std::span<const std::uint8_t, AesBlockLength> iv,
                                                 std::span<const std::uint8_t> ciphertext) {
  if (ciphertext.size() % AesBlockLength != 0) {
    throw CryptoError("ciphertext is not a whole number of blocks");
  }
  // The length is passed to EVP as an int, so this bound keeps that cast in range with one block
  // of margin below INT_MAX.
  if (ciphertext.size() > static_cast<std::size_t>(INT_MAX - AesBlockLength)) {
    throw CryptoError("ciphertext is too long");
  }
  std::vector<std::uint8_t> plaintext(ciphertext.size());
  // An empty input passes both checks (0 % 16 == 0) and returns an empty vector before any cipher
  // context is made.
  if (ciphertext.empty()) {
    return plaintext;
  }

  // The unique_ptr frees the context on every way out, including the throws from Check below.
  const CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) {
    throw CryptoError("cannot create a cipher context");
  }
  // The key and IV spans have fixed lengths of 32 and 16 bytes, which are the lengths aes-256-cbc
  // reads.
  Check(EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()),
        "cannot set up AES-256-CBC");
  // Padding is tested and removed by our own code, the same way on every platform.
  Check(EVP_CIPHER_CTX_set_padding(context.get(), 0), "cannot switch padding off");

  int written = 0;
  Check(EVP_DecryptUpdate(context.get(), plaintext.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())),
        "AES-256-CBC decryption failed");
  // Final writes whatever Update held back, at the offset right after Update's output.
  int finalWritten = 0;
  Check(EVP_DecryptFinal_ex(context.get(), plaintext.data() + written, &finalWritten),
        "AES-256-CBC decryption failed");
  // Both parts together must cover the input exactly; for example, 48 bytes in must give 48 bytes
  // out.
  if (static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten) !=
      ciphertext.size()) {
    throw CryptoError("AES-256-CBC decryption gave an unexpected length");
  }
  return plaintext;
}

}  // namespace codevault::crypto
