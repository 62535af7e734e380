#pragma once
// Logging the player in against the authentication service.
#include <optional>
#include <string>

#include "accounts/account_request.h"
#include "base/addresses.h"

namespace brisklet {

struct LoginSession {
  std::string access_token;
  std::string profile_id;
  std::string profile_name;
  std::string user_properties;  // {"twitch_access_token":["…"]}, or empty
  std::string user_type;        // "mojang", or "msa" for a Microsoft sign-in
  std::string xuid;             // the Xbox user id, Microsoft sign-in only
  std::string client_id;        // the application that signed in, Microsoft sign-in only
  std::string server_root;      // a third-party account server's API root
  std::string server_metadata;  // and its metadata, handed to the game's agent
};

// POSTs the credentials to AuthServerBase + "/authenticate". Windows stay
// responsive meanwhile.
AuthAnswer authenticate(const Addresses& addresses, const std::string& email, const std::string& password,
                        const RequestLimits& limits = login_limits);

// The request body, each value escaped as a JSON string.
std::string authentication_body(const std::string& email, const std::string& password);

// The one rule of a successful login, for the launch and for the settings
// window's login test alike: a 2xx status, a complete body, a JSON document,
// and a non-empty string "accessToken". The session the answer describes, or
// nothing.
std::optional<LoginSession> session_from_answer(const AuthAnswer& answer);

// Reads the login file and logs in; nothing when either fails.
std::optional<LoginSession> login(const Addresses& addresses);

// True when these credentials log in.
bool test_login(const Addresses& addresses, const std::string& email, const std::string& password);

}  // namespace brisklet
