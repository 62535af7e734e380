#pragma once
// The secrets of the player's accounts, all in the keyring: the password of an
// account-server login (named by the login file) and the refresh token of the
// Microsoft sign-in. Access tokens are never kept.
#include <optional>
#include <string>

namespace brisklet {

// False when no keyring can be reached.
bool store_microsoft_refresh_token(const std::string& token);
std::optional<std::string> microsoft_refresh_token();

// Removes every stored account: the login file, its password and the
// Microsoft refresh token.
void forget_all_accounts();

}  // namespace brisklet
