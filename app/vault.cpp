#include "vault.hpp"

#include "code_form.hpp"
#include "crypto/aes256_cbc.hpp"
#include "crypto/crypto_error.hpp"
#include "crypto/pkcs7.hpp"
#include "key_derivation.hpp"
#include "sealed_message.hpp"
#include "text/ascii.hpp"
#include "text/base64.hpp"
#include "text/utf8.hpp"

namespace codevault {

static_assert(BuiltInSealedMessage.size() == Vault::SealedMessageLength);
static_assert(Vault::KeyLength == crypto::Aes256KeyLength);
static_assert(Vault::IvLength == crypto::AesBlockLength);

namespace {

std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

crypto::Sha384& Vault::Hasher() {
  static crypto::Sha384 hasher;
  return hasher;
}

Vault::Vault() {
  // The class-wide digest object exists before the first vault takes its message.
  Hasher();
  SealedMessage.assign(BuiltInSealedMessage.begin(), BuiltInSealedMessage.end());
}

std::u16string Vault::GetMessageText() const {
  return Plaintext ? text::DecodeAscii(*Plaintext) : std::u16string();
}

void Vault::LoadSealedMessage(std::u16string_view base64) {
  // Decoded in full before anything is stored: bad Base64 leaves the old bytes.
  SealedMessage = text::DecodeBase64(base64);
}

crypto::Sha384Digest Vault::DeriveKey(std::u16string_view code) {
  return DeriveDigestChain(Hasher(), AsBytes(text::EncodeUtf8(code)), KeyDerivationRounds,
                           DiscardedHashesPerRound);
}

bool Vault::TryDecrypt(std::span<const std::uint8_t> keyDigest,
                       std::span<const std::uint8_t> sealedMessage,
                       std::optional<Bytes>& plaintext) {
  try {
    if (sealedMessage.size() < IvLength) {
      throw crypto::CryptoError("sealed message is shorter than its initialisation vector");
    }
    if (keyDigest.size() < KeyLength) {
      throw crypto::CryptoError("key digest is too short");
    }
    Bytes blocks = crypto::DecryptAes256CbcBlocks(keyDigest.first<KeyLength>(),
                                                  sealedMessage.first<IvLength>(),
                                                  sealedMessage.subspan(IvLength));
    crypto::RemovePkcs7Padding(blocks);
    plaintext = std::move(blocks);
    return true;
  } catch (const std::exception&) {
    // Every failure looks the same to the caller: a wrong key is only ever noticed here.
    plaintext.reset();
    return false;
  }
}

bool Vault::TryUnlock(std::u16string_view code) {
  // The derivation comes before any test of the code, so every attempt costs the same.
  const crypto::Sha384Digest keyDigest = DeriveKey(code);
  if (!HasCodeForm(code, CodeLength)) {
    return false;
  }
  return TryDecrypt(keyDigest, SealedMessage, Plaintext);
}

}  // namespace codevault
