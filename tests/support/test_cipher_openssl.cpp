/*
 * Encrypts whole blocks with OpenSSL's AES-256-CBC with padding turned off, so the output is
 * exactly as long as the input.
 */
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "support/test_cipher.hpp"

namespace codevault::testing {

Bytes EncryptBlocks(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                    std::span<const std::uint8_t> blocks) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
      EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // One spare block of room for OpenSSL's output; the resize below keeps only the bytes it reports
  // written.
  Bytes out(blocks.size() + 16);
  int written = 0;
  int finalWritten = 0;
  // A key or IV of the wrong length is refused before OpenSSL sees it; with padding off, an input
  // that is not whole blocks makes the final call fail.
  if (key.size() != 32 || iv.size() != 16 || !context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
      EVP_EncryptUpdate(context.get(), out.data(), &written, blocks.data(),
                        static_cast<int>(blocks.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
    throw std::runtime_error("test encryption failed");
  }
  out.resize(static_cast<std::size_t>(written + finalWritten));
  return out;
}

}  // namespace codevault::testing
