#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/sha384.hpp"

namespace codevault {

// Keeps the sealed message and opens it for the right code.
//
// A sealed message is a 16-byte CBC initialisation vector followed by AES-256-CBC
// ciphertext with PKCS#7 padding; the built-in one has three blocks. The key is the
// first 32 bytes of a long SHA-384 chain over the code, so the code itself is stored
// nowhere.
class Vault {
 public:
  static constexpr std::size_t SealedMessageLength = 64;
  static constexpr std::size_t IvLength = 16;
  static constexpr std::size_t KeyLength = 32;
  static constexpr std::size_t CodeLength = 6;
  static constexpr int KeyDerivationRounds = 100000;
  static constexpr int DiscardedHashesPerRound = 100;

  using Bytes = std::vector<std::uint8_t>;

  // Holds a fresh copy of the built-in sealed message; Plaintext is none.
  Vault();

  // The sealed message in use. Never changed in place, only replaced whole.
  Bytes SealedMessage;
  // The message of the last successful decryption; none before any and after a failed one.
  std::optional<Bytes> Plaintext;

  // The opened message as ASCII text; none and empty both give the empty text.
  [[nodiscard]] std::u16string GetMessageText() const;

  // Replaces SealedMessage with the bytes of a Base64 text. Throws text::FormatError and
  // keeps the current bytes when the text is not valid Base64.
  void LoadSealedMessage(std::u16string_view base64);

  // The 48-byte end of the chain: SHA-384 applied KeyDerivationRounds times to the
  // code's UTF-8 bytes, with DiscardedHashesPerRound further digests of every new value
  // computed and dropped. The same work for every code.
  crypto::Sha384Digest DeriveKey(std::u16string_view code);

  // Opens `sealedMessage` with the first KeyLength bytes of `keyDigest`. Sets `plaintext`
  // to the message and returns true, or sets it to none and returns false; no error
  // leaves it.
  bool TryDecrypt(std::span<const std::uint8_t> keyDigest,
                  std::span<const std::uint8_t> sealedMessage, std::optional<Bytes>& plaintext);

  // Derives the key from the code first, whatever it holds, then requires six decimal
  // digits, then opens SealedMessage into Plaintext.
  bool TryUnlock(std::u16string_view code);

  // The class-wide digest object, made on first use and kept until the process ends.
  static crypto::Sha384& Hasher();
};

}  // namespace codevault
