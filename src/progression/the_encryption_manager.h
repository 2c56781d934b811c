#pragma once
// The save file's cipher: AES-128 in ECB mode with PKCS#7 padding, carried as Base64 text,
// written without line breaks and read with or without them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_cipher_ctx_st;

class TheEncryptionManager {
 public:
  TheEncryptionManager() = delete;

  // The key string, fixed at build time; its first 16 bytes are the AES key. Setting another
  // one (tests) is refused unless it has at least 16 bytes.
  static const std::string& KEY_FOR_ENCRYPTION();
  static bool KEY_FOR_ENCRYPTION(std::string key);

  struct CipherDeleter {
    void operator()(evp_cipher_ctx_st* ctx) const;
  };
  using Cipher = std::unique_ptr<evp_cipher_ctx_st, CipherDeleter>;
  // A cipher set up with the key, mode and padding, for encrypting or decrypting; none when
  // the library refuses.
  static Cipher CreateRijndaelManaged(bool encrypt);

  // The text's bytes encrypted, as Base64.
  static std::string EncryptData(std::string_view toEncrypt);
  // Base64 decoding then decryption; none (with the reason in error) for text that is not
  // Base64 or does not decrypt to a whole padded message.
  static std::optional<std::string> DecryptData(std::string_view toDecrypt,
                                                std::string* error = nullptr);

  static std::string Base64Encode(std::string_view bytes);
  // Surrounding whitespace and line breaks are allowed; anything else outside the alphabet is
  // refused.
  static std::optional<std::string> Base64Decode(std::string_view text);
};
