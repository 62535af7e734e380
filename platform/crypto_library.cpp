#include "platform/crypto_library.h"

#include "platform/shared_library.h"

namespace brisklet {
namespace {

CryptoLibrary open_crypto() {
  CryptoLibrary c{};
  void* library = open_optional_library(OptionalLibrary::crypto);
  c.loaded = library && find_function(library, "EVP_MD_CTX_new", c.md_ctx_new) &&
             find_function(library, "EVP_MD_CTX_free", c.md_ctx_free) && find_function(library, "EVP_sha1", c.sha1) &&
             find_function(library, "EVP_md5", c.md5) && find_function(library, "EVP_sha256", c.sha256) &&
             find_function(library, "EVP_sha512", c.sha512) &&
             find_function(library, "EVP_DigestInit_ex", c.digest_init) &&
             find_function(library, "EVP_DigestUpdate", c.digest_update) &&
             find_function(library, "EVP_DigestFinal_ex", c.digest_final) &&
             find_function(library, "EVP_PKEY_new_raw_public_key", c.new_raw_public_key) &&
             find_function(library, "EVP_PKEY_free", c.pkey_free) &&
             find_function(library, "EVP_DigestVerifyInit", c.verify_init) &&
             find_function(library, "EVP_DigestVerify", c.verify);
  return c.loaded ? c : CryptoLibrary{};
}

}  // namespace

const CryptoLibrary& crypto() {
  static const CryptoLibrary library = open_crypto();  // thread-safe: workers may be first
  return library;
}

}  // namespace brisklet
