#include "downloads/login.h"

#include <nlohmann/json.hpp>

#include "base/json_doc.h"
#include "base/login_file.h"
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

std::string authenticate(const Addresses& addresses, const std::string& email, const std::string& password) {
  CurlEasy request = new_request(addresses.auth_server + "/authenticate");
  if (!request) return "错误";
  const std::string body = authentication_body(email, password);
  CurlList headers = header_list({"Content-Type: application/json", "charset: UTF-8", "Expect:"});
  std::string answer;
  CURL* c = request.get();
  curl().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl().easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, append_to_string);
  curl().easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  perform(c);
  return answer;
}

std::optional<LoginSession> session_from_answer(const std::string& answer) {
  if (answer.find("accessToken") == std::string::npos) return std::nullopt;
  JsonDoc doc;
  doc.parse(answer);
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
  return authenticate(addresses, email, password).find("accessToken") != std::string::npos;
}

}  // namespace brisklet
