#pragma once
// Ed25519 signatures over libcrypto, which is opened on first use. Only a
// build signed with the launcher's own key may replace the launcher.
#include <string_view>

namespace brisklet {

// True when `signature` (64 bytes) is a valid Ed25519 signature of `message`
// under the public key written as 64 hex digits. False for anything
// malformed, and when libcrypto cannot be opened. Safe on any thread.
bool verify_ed25519(std::string_view message, std::string_view signature, std::string_view public_key_hex);

}  // namespace brisklet
