#pragma once
// Logging the player in against the authentication service.
#include <optional>
#include <string>

#include "base/addresses.h"
#include "downloads/request_limits.h"

namespace brisklet {

struct LoginSession {
  std::string access_token;
  std::string profile_id;
  std::string profile_name;
  std::string user_properties;  // {"twitch_access_token":["…"]}, or empty
};

// What the authentication service answered.
struct AuthAnswer {
  long status = 0;        // the HTTP status, 0 when none came
  bool complete = false;  // the whole body arrived, within the limits
  std::string body;       // "错误" when no request could be made
};

// A real answer is a few hundred bytes and comes within seconds. The login
// blocks the launch on the UI thread (windows stay painted, but the player
// cannot cancel it), so it has an overall limit as well as the stall rule.
inline constexpr RequestLimits login_limits{64 * kib, 60000, 0, 0};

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
