#include "accounts/login.h"

#include "base/json_doc.h"
#include "accounts/login_file.h"

namespace brisklet {

std::string authentication_body(const std::string& email, const std::string& password) {
  return "{\"agent\": {\"name\": \"Minecraft\",\"version\": 1},\"username\": \"" + json_string_content(email) +
         "\",\"password\": \"" + json_string_content(password) + "\",\"requestUser\":true}";
}

AuthAnswer authenticate(const Addresses& addresses, const std::string& email, const std::string& password,
                        const RequestLimits& limits) {
  return account_request(addresses.auth_server + "/authenticate", {"Content-Type: application/json", "charset: UTF-8"},
                         authentication_body(email, password), limits);
}

std::optional<LoginSession> session_from_answer(const AuthAnswer& answer) {
  // An error answer may name "accessToken" too ("Invalid accessToken"), and a
  // cut or foreign page is no session: only a whole, successful document counts.
  if (!succeeded(answer)) return std::nullopt;
  JsonDoc doc;
  if (!doc.parse(answer.body) || doc.get_text("accessToken").empty()) return std::nullopt;
  LoginSession session{
      doc.get_text("accessToken"), doc.get_text("selectedProfile.id"), doc.get_text("selectedProfile.name"), {}, "mojang", {}, {}, {}, {}};
  if (doc.get_text("user.properties[0].name") == "twitch_access_token")
    session.user_properties =
        "{\"twitch_access_token\":[\"" + json_string_content(doc.get_text("user.properties[0].value")) + "\"]}";
  return session;
}

std::optional<LoginSession> login(const Addresses& addresses) {
  auto details = read_login_file();
  if (!details) return std::nullopt;
  return session_from_answer(authenticate(addresses, details->email, details->password));
}

bool test_login(const Addresses& addresses, const std::string& email, const std::string& password) {
  return session_from_answer(authenticate(addresses, email, password)).has_value();
}

}  // namespace brisklet
