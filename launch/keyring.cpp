/*
 * Keeps login passwords in the desktop's secret service through libsecret, each under a random id.
 * Storing makes the id and returns it; lookup and removal find the entry by the same id and
 * schema, so a caller that loses the id can no longer reach the password. The calls are
 * synchronous and block the thread until the service answers.
 */
#include "launch/keyring.h"

#include <libsecret/secret.h>
#include <random>

namespace brisklet {
namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {"net.brisklet.Login",
                                 SECRET_SCHEMA_NONE,
                                 {{"login-id", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

std::string new_entry_id() {
  std::random_device random;
  static const char hex[] = "0123456789abcdef";
  std::string id;
  // 32 digits of 4 bits each give a 128-bit id, which makes a clash with an existing entry
  // negligible.
  for (int i = 0; i < 32; ++i) id += hex[random() % 16];
  return id;
}

}  // namespace

std::optional<std::string> keyring_store(const std::string& password) {
  const std::string id = new_entry_id();
  GError* error = nullptr;
  gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Brisklet 账号密码",
                                               password.c_str(), nullptr, &error, "login-id", id.c_str(), nullptr);
  if (error) g_error_free(error);
  if (!stored) return std::nullopt;
  return id;
}

std::optional<std::string> keyring_lookup(const std::string& entry_id) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "login-id", entry_id.c_str(), nullptr);
  if (error) g_error_free(error);
  // A missing entry and a failed call look the same to the caller.
  if (!secret) return std::nullopt;
  std::string password = secret;
  secret_password_free(secret);
  return password;
}

void keyring_remove(const std::string& entry_id) {
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "login-id", entry_id.c_str(), nullptr);
  if (error) g_error_free(error);
}

}  // namespace brisklet
