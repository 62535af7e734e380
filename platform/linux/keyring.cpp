#include "platform/keyring.h"

#include <libsecret/secret.h>

#include "platform/shared_library.h"

namespace brisklet {
namespace {

struct Secret {
  bool loaded = false;
  decltype(&secret_password_store_sync) store;
  decltype(&secret_password_lookup_sync) lookup;
  decltype(&secret_password_clear_sync) clear;
  decltype(&secret_password_free) free;
};

Secret open_secret() {
  Secret s{};
  void* library = open_shared_library("libsecret-1.so.0");
  s.loaded = library && find_function(library, "secret_password_store_sync", s.store) &&
             find_function(library, "secret_password_lookup_sync", s.lookup) &&
             find_function(library, "secret_password_clear_sync", s.clear) &&
             find_function(library, "secret_password_free", s.free);
  return s;
}

// libsecret, opened on first use: it brings GIO and its own crypto library.
const Secret& secret() {
  static const Secret library = open_secret();
  return library;
}

const SecretSchema* schema() {
  static const SecretSchema s = {
      "net.brisklet.Login",
      SECRET_SCHEMA_NONE,
      {{"login-id", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &s;
}

}  // namespace

bool keyring_store_at(const std::string& entry_id, const std::string& value, const std::string& label) {
  if (!secret().loaded) return false;
  GError* error = nullptr;
  gboolean stored = secret().store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                   "login-id", entry_id.c_str(), nullptr);
  if (error) g_error_free(error);
  return stored;
}

std::optional<std::string> keyring_lookup(const std::string& entry_id) {
  if (!secret().loaded) return std::nullopt;
  GError* error = nullptr;
  gchar* found = secret().lookup(schema(), nullptr, &error, "login-id", entry_id.c_str(), nullptr);
  if (error) g_error_free(error);
  if (!found) return std::nullopt;
  std::string password = found;
  secret().free(found);
  return password;
}

void keyring_remove(const std::string& entry_id) {
  if (!secret().loaded) return;
  GError* error = nullptr;
  secret().clear(schema(), nullptr, &error, "login-id", entry_id.c_str(), nullptr);
  if (error) g_error_free(error);
}

}  // namespace brisklet
