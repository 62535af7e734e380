#include "accounts/login.h"

#include <nlohmann/json.hpp>

#include "base/json_doc.h"
#include "accounts/login_file.h"
#include "downloads/curl_session.h"

namespace brisklet {
namespace {

// The content of a JSON string holding `text`, without its quotes.
std::string json_string_content(const std::string& text) {
  std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

std::string authentication_body(const std::string& email, const std::string& password) {
  return "{\"agent\": {\"name\": \"Minecraft\",\"version\": 1},\"username\": \"" + json_string_content(email) +
         "\",\"password\": \"" + json_string_content(password) + "\",\"requestUser\":true}";
}

AuthAnswer authenticate(const Addresses& addresses, const std::string& email, const std::string& password,
                        const RequestLimits& limits) {
  CurlEasy request = new_request(addresses.auth_server + "/authenticate");
  if (!request) return {0, false, "错误"};
  const std::string body = authentication_body(email, password);
  CurlList headers = header_list({"Content-Type: application/json", "charset: UTF-8", "Expect:"});
  AnswerSink answer{{}, limits.max_bytes};
  LimitWatch watch{limits};
  CURL* c = request.get();
  curl().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl().easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, append_to_answer);
  curl().easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  watch_limits(c, watch);
  const CURLcode code = perform(c);
  AuthAnswer result{0, code == CURLE_OK && !answer.overflowed, std::move(answer.body)};
  curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}

std::optional<LoginSession> session_from_answer(const AuthAnswer& answer) {
  // An error answer may name "accessToken" too ("Invalid accessToken"), and a
  // cut or foreign page is no session: only a whole, successful document counts.
  if (answer.status < 200 || answer.status >= 300 || !answer.complete) return std::nullopt;
  JsonDoc doc;
  if (!doc.parse(answer.body) || doc.get_text("accessToken").empty()) return std::nullopt;
  LoginSession session{
      doc.get_text("accessToken"), doc.get_text("selectedProfile.id"), doc.get_text("selectedProfile.name"), {}};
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
