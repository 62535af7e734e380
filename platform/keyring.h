#pragma once
// The account password in the user's keyring (the Secret Service), under an
// entry id that the login file names. Never written anywhere else.
#include <optional>
#include <string>

namespace brisklet {

// Stores the password under a new entry; its id, or nothing when no keyring
// can be reached.
std::optional<std::string> keyring_store(const std::string& password);
std::optional<std::string> keyring_lookup(const std::string& entry_id);
void keyring_remove(const std::string& entry_id);

}  // namespace brisklet
