#pragma once
// The account secrets in the user's keyring (the Secret Service; on Windows
// the Credential Manager), each under
// an entry id: the password under one that the login file names, the
// Microsoft refresh token under a fixed one. Never written anywhere else.
#include <optional>
#include <string>

namespace brisklet {

// Stores the password under a new entry; its id, or nothing when no keyring
// can be reached.
std::optional<std::string> keyring_store(const std::string& password);
// Stores `value` under `entry_id`, replacing what it held; false when no
// keyring can be reached.
bool keyring_store_at(const std::string& entry_id, const std::string& value, const std::string& label);
std::optional<std::string> keyring_lookup(const std::string& entry_id);
void keyring_remove(const std::string& entry_id);

}  // namespace brisklet
