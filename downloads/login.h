#pragma once
// Logging the player in against the authentication service.
#include <optional>
#include <string>

#include "base/addresses.h"

namespace brisklet {

struct LoginSession {
  std::string access_token;
  std::string profile_id;
  std::string profile_name;
  std::string user_properties;  // {"twitch_access_token":["…"]}, or empty
};

// POSTs the credentials to AuthServerBase + "/authenticate" and returns the
// whole answer body, whatever the status ("" when nothing came back). Uses
// the usual time-outs; windows stay responsive meanwhile.
std::string authenticate(const Addresses& addresses, const std::string& email, const std::string& password);

// The request body, each value escaped as a JSON string.
std::string authentication_body(const std::string& email, const std::string& password);

// The session an answer describes, or nothing when it holds no "accessToken".
std::optional<LoginSession> session_from_answer(const std::string& answer);

// Reads the login file and logs in; nothing when either fails.
std::optional<LoginSession> login(const Addresses& addresses);

bool test_login(const Addresses& addresses, const std::string& email, const std::string& password);

}  // namespace brisklet
