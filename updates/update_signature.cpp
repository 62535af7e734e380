#include "updates/update_signature.h"

#include <array>
#include <optional>

#include "platform/crypto_library.h"

namespace brisklet {
namespace {

constexpr size_t key_bytes = 32;
constexpr size_t signature_bytes = 64;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::array<unsigned char, key_bytes>> parse_key(std::string_view hex) {
  if (hex.size() != 2 * key_bytes) return std::nullopt;
  std::array<unsigned char, key_bytes> key{};
  for (size_t i = 0; i < key_bytes; ++i) {
    int high = hex_digit(hex[2 * i]), low = hex_digit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return key;
}

}  // namespace

bool verify_ed25519(std::string_view message, std::string_view signature, std::string_view public_key_hex) {
  const auto key = parse_key(public_key_hex);
  if (!key || signature.size() != signature_bytes || !crypto().loaded) return false;
  const CryptoLibrary& c = crypto();
  EVP_PKEY* pkey = c.new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size());
  EVP_MD_CTX* context = c.md_ctx_new();
  // Ed25519 hashes internally: no digest is named.
  bool valid = pkey && context && c.verify_init(context, nullptr, nullptr, nullptr, pkey) == 1 &&
               c.verify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                        reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  c.md_ctx_free(context);
  c.pkey_free(pkey);
  return valid;
}

}  // namespace brisklet
