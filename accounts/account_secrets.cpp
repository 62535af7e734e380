#include "accounts/account_secrets.h"

#include "accounts/login_file.h"
#include "platform/keyring.h"

namespace brisklet {
namespace {

// One Microsoft account at a time: a new sign-in replaces the last one.
constexpr const char* microsoft_entry = "microsoft-refresh-token";

}  // namespace

bool store_microsoft_refresh_token(const std::string& token) {
  return keyring_store_at(microsoft_entry, token, "Brisklet 微软登录");
}

std::optional<std::string> microsoft_refresh_token() { return keyring_lookup(microsoft_entry); }

void forget_all_accounts() {
  delete_login();
  keyring_remove(microsoft_entry);
}

}  // namespace brisklet
