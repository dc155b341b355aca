// Vault::TryDecrypt against OpenSSL's own AES-256-CBC decryption with PKCS#7 padding on:
// the same acceptance and the same plaintext, none on rejection, inputs left untouched.
//
// Input: byte 0 holds the options, then the key digest, then the sealed message.
//   bit 0    the sealed message's blocks after its IV are plaintext: they are encrypted here
//            without padding, so the fuzzer chooses what the decryption yields (and hence
//            every padding pattern); a ragged tail stays raw ciphertext
//   bits 1-6 the key digest's length: 32 to 48 bytes, the lengths a caller may pass
//   bit 7    a key digest shorter than a key instead (0 to 31 bytes): only ever rejected

#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_support.hpp"
#include "vault.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using codevault::Vault;
using codevault::fuzz::Require;

constexpr std::size_t Block = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  Require(context != nullptr, "no OpenSSL cipher context");
  return context;
}

Bytes EncryptWithoutPadding(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> blocks) {
  const CipherContext context = NewContext();
  Bytes out(blocks.size() + Block);
  int length = 0;
  Require(
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) == 1 &&
          EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
          EVP_EncryptUpdate(context.get(), out.data(), &length, blocks.data(),
                            static_cast<int>(blocks.size())) == 1,
      "OpenSSL cannot encrypt");
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::optional<Bytes> OpenSslDecrypt(std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> sealed) {
  if (sealed.size() < Block) return std::nullopt;
  const CipherContext context = NewContext();
  const std::span ciphertext = sealed.subspan(Block);
  Bytes out(ciphertext.size() + Block);
  int length = 0;
  int finalLength = 0;
  Require(EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                             sealed.data()) == 1 &&
              EVP_DecryptUpdate(context.get(), out.data(), &length, ciphertext.data(),
                                static_cast<int>(ciphertext.size())) == 1,
          "OpenSSL cannot decrypt");
  if (EVP_DecryptFinal_ex(context.get(), out.data() + length, &finalLength) != 1) {
    return std::nullopt;  // no whole last block, or bad padding
  }
  out.resize(static_cast<std::size_t>(length) + static_cast<std::size_t>(finalLength));
  return out;
}

Vault& TheVault() {
  static Vault vault;
  return vault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::span input(data + 1, size - 1);
  const bool chosenPlaintext = (options & 1) != 0;
  const bool shortKey = (options & 0x80) != 0;
  const std::size_t keyLength =
      shortKey ? (options >> 1) % Vault::KeyLength : Vault::KeyLength + (options >> 1) % 17;

  Bytes keyDigest(keyLength, 0);
  const std::size_t keyBytes = std::min(keyLength, input.size());
  std::copy_n(input.begin(), keyBytes, keyDigest.begin());
  const std::span rest = input.subspan(keyBytes);

  Bytes sealed(rest.begin(), rest.end());
  if (chosenPlaintext && !shortKey && rest.size() >= Block) {
    const std::size_t wholeBlocks = (rest.size() - Block) / Block * Block;
    const Bytes ciphertext =
        EncryptWithoutPadding(std::span(keyDigest).first(Vault::KeyLength), rest.first(Block),
                              rest.subspan(Block, wholeBlocks));
    std::copy(ciphertext.begin(), ciphertext.end(), sealed.begin() + Block);
  }

  const Bytes keyDigestBefore = keyDigest;
  const Bytes sealedBefore = sealed;
  // An earlier plaintext in the out value must never survive the call.
  std::optional<Bytes> plaintext = Bytes{0xAA, 0xBB};
  const bool opened = TheVault().TryDecrypt(keyDigest, sealed, plaintext);

  Require(keyDigest == keyDigestBefore && sealed == sealedBefore, "the inputs were changed");
  Require(opened == plaintext.has_value(), "the result and the out value disagree");
  if (shortKey) {
    Require(!opened, "a key digest shorter than a key opens the message");
    return 0;
  }
  const std::optional<Bytes> expected =
      OpenSslDecrypt(std::span(keyDigest).first(Vault::KeyLength), sealed);
  Require(opened == expected.has_value(), "accepts where OpenSSL rejects or back");
  if (opened) Require(*plaintext == *expected, "another plaintext than OpenSSL's");
  return 0;
}
