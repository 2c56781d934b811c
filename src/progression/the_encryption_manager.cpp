/*
 * Encrypts text with AES-128 in ECB mode and PKCS#7 padding and wraps the result in Base64;
 * decryption takes the same steps backwards. Both directions get their context from
 * CreateRijndaelManaged, which reads the one key shared by the process, so a key change applies
 * from the next call on. No random part goes in: equal text and key give equal output, and
 * TheDataManager::SaveDataPlayer relies on that to skip a write when the file already holds the
 * same profile.
 */
#include "progression/the_encryption_manager.h"

#include <openssl/evp.h>

#include <vector>

#ifndef ARROWDUEL_SAVE_KEY
#error "ARROWDUEL_SAVE_KEY comes from the build (cmake/Game.cmake)"
#endif

namespace {
// Serves as both the key length and the cipher's block size, which are equal for AES-128.
constexpr int kKeyBytes = 16;

std::string& Key() {
  static std::string key = ARROWDUEL_SAVE_KEY;
  return key;
}

bool IsBase64Char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Callers pair this with nullopt through the comma operator, so the reason is stored before the
// empty result is returned. The error pointer may be null.
void Fail(std::string* error, const char* why) {
  if (error) *error = why;
}
}  // namespace

const std::string& TheEncryptionManager::KEY_FOR_ENCRYPTION() { return Key(); }

bool TheEncryptionManager::KEY_FOR_ENCRYPTION(std::string key) {
  // The cipher reads 16 bytes from a bare pointer, so a shorter key is refused and the current one
  // stays. Of a longer key only the first 16 bytes count.
  if (key.size() < kKeyBytes) return false;
  Key() = std::move(key);
  return true;
}

void TheEncryptionManager::CipherDeleter::operator()(evp_cipher_ctx_st* ctx) const {
  EVP_CIPHER_CTX_free(ctx);
}

TheEncryptionManager::Cipher TheEncryptionManager::CreateRijndaelManaged(bool encrypt) {
  Cipher ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return nullptr;
  const auto* key = reinterpret_cast<const unsigned char*>(Key().data());
  // ECB uses no initialisation vector, hence the null after the key.
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
    return nullptr;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS#7
  return ctx;
}

std::string TheEncryptionManager::Base64Encode(std::string_view bytes) {
  // Four characters for every three bytes begun, plus the terminator EVP_EncodeBlock writes: 16
  // bytes need 4 * 6 + 1 = 25, and the resize below leaves 24.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

std::optional<std::string> TheEncryptionManager::Base64Decode(std::string_view input) {
  const char* ws = " \t\r\n";
  size_t b = input.find_first_not_of(ws);
  // Blank input decodes to an empty string, not to a failure; DecryptData then refuses it by its
  // length.
  if (b == std::string_view::npos) return std::string();
  input = input.substr(b, input.find_last_not_of(ws) - b + 1);
  // Line breaks inside are allowed: openssl writes lines of 64 characters.
  std::string joined;
  if (input.find_first_of("\r\n") != std::string_view::npos) {
    joined.reserve(input.size());
    for (char c : input)
      if (c != '\r' && c != '\n') joined += c;
    // From here input views joined, which is why joined is declared outside this block.
    input = joined;
  }
  std::string_view text = input;
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  // Only the one or two '=' at the very end were counted as padding; one anywhere else fails here.
  for (size_t i = 0; i < text.size() - pad; ++i)
    if (!IsBase64Char(static_cast<unsigned char>(text[i]))) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  // EVP_DecodeBlock counts padding as decoded bytes: "QUI=" reports 3, and taking off the one '='
  // leaves the real 2.
  if (n < 0 || static_cast<size_t>(n) < pad) return std::nullopt;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::string TheEncryptionManager::EncryptData(std::string_view toEncrypt) {
  Cipher ctx = CreateRijndaelManaged(true);
  if (!ctx) return {};
  // Padding adds 1 to 16 bytes, so one spare block is enough: 32 bytes become 48. Even empty text
  // yields a block, so an empty result can only mean failure.
  std::vector<unsigned char> out(toEncrypt.size() + kKeyBytes);
  int len = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &len,
                       reinterpret_cast<const unsigned char*>(toEncrypt.data()),
                       static_cast<int>(toEncrypt.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
    return {};
  return Base64Encode(
      std::string_view(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(len + tail)));
}

std::optional<std::string> TheEncryptionManager::DecryptData(std::string_view toDecrypt,
                                                             std::string* error) {
  std::optional<std::string> bytes = Base64Decode(toDecrypt);
  if (!bytes) return Fail(error, "the text is not Base64"), std::nullopt;
  if (bytes->empty() || bytes->size() % kKeyBytes != 0)
    return Fail(error, "the data is not a whole number of cipher blocks"), std::nullopt;
  Cipher ctx = CreateRijndaelManaged(false);
  if (!ctx) return Fail(error, "the cipher could not be set up"), std::nullopt;
  std::string out(bytes->size() + kKeyBytes, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int len = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), dst, &len, reinterpret_cast<const unsigned char*>(bytes->data()),
                       static_cast<int>(bytes->size())) != 1)
    return Fail(error, "decryption failed"), std::nullopt;
  // The update call holds back the last block until its padding is checked and stripped here: 32
  // bytes in give len 16 and a tail of 0 to 15.
  if (EVP_CipherFinal_ex(ctx.get(), dst + len, &tail) != 1)
    return Fail(error, "wrong padding after decryption (damaged file or another key)"),
           std::nullopt;
  out.resize(static_cast<size_t>(len + tail));
  return out;
}
