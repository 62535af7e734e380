#include "updates/update_signature.h"

#include <openssl/evp.h>

#include <array>
#include <optional>

#include "base/shared_library.h"

namespace brisklet {
namespace {

constexpr size_t key_bytes = 32;
constexpr size_t signature_bytes = 64;

struct Crypto {
  bool loaded = false;
  decltype(&EVP_PKEY_new_raw_public_key) new_raw_public_key;
  decltype(&EVP_PKEY_free) pkey_free;
  decltype(&EVP_MD_CTX_new) md_ctx_new;
  decltype(&EVP_MD_CTX_free) md_ctx_free;
  decltype(&EVP_DigestVerifyInit) verify_init;
  decltype(&EVP_DigestVerify) verify;
};

Crypto open_crypto() {
  Crypto c{};
  void* library = open_shared_library("libcrypto.so.3");
  c.loaded = library && find_function(library, "EVP_PKEY_new_raw_public_key", c.new_raw_public_key) &&
             find_function(library, "EVP_PKEY_free", c.pkey_free) &&
             find_function(library, "EVP_MD_CTX_new", c.md_ctx_new) &&
             find_function(library, "EVP_MD_CTX_free", c.md_ctx_free) &&
             find_function(library, "EVP_DigestVerifyInit", c.verify_init) &&
             find_function(library, "EVP_DigestVerify", c.verify);
  return c;
}

// Opened once; a static's first use is thread-safe.
const Crypto& crypto() {
  static const Crypto library = open_crypto();
  return library;
}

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
  const Crypto& c = crypto();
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
