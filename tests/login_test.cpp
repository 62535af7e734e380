#include "accounts/login.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/file_io.h"
#include "accounts/login_file.h"
#include "base/text_codec.h"
#include "environment.h"
#include "net_test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

const char* const success_answer = R"({"accessToken":"tok-123","clientToken":"c",
  "selectedProfile":{"id":"0123abcd","name":"Notch"},
  "user":{"id":"u","properties":[{"name":"twitch_access_token","value":"tw\"itch"}]}})";

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Also "/auth", for addresses that carry a fault query before "/authenticate".
    served.server.post("/auth(/authenticate)?", [this](const httplib::Request&, httplib::Response& r) {
      r.status = answer_status;
      r.set_content(answer, "application/json");
    });
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
  }
  // Before the server, which may still be answering a request the client
  // gave up on: it stops before these go.
  std::string answer = success_answer;
  int answer_status = 200;
  test::ServedFolder served;
  Addresses addresses;
};

}  // namespace

TEST_F(LoginTest, TheRequestCarriesEscapedCredentialsAsUtf8) {
  const std::string email = "玩家@例子.cn";
  const std::string password = "pa\"ss\\word 密";
  EXPECT_EQ(authenticate(addresses, email, password).body, success_answer);
  auto received = served.server.requests().back();
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.target, "/auth/authenticate");
  EXPECT_EQ(received.header("Content-Type"), "application/json");
  EXPECT_EQ(received.header("charset"), "UTF-8");
  EXPECT_EQ(received.body,
            "{\"agent\": {\"name\": \"Minecraft\",\"version\": 1},\"username\": \"玩家@例子.cn\","
            "\"password\": \"pa\\\"ss\\\\word 密\",\"requestUser\":true}");
  // An e-mail holding the password's placeholder text stays as typed.
  EXPECT_NE(authentication_body("密码@x", "p").find("\"username\": \"密码@x\""), std::string::npos);
}

// A whole answer with status 200.
AuthAnswer whole(const std::string& body) { return {200, true, body, {}}; }

TEST_F(LoginTest, AnswersBecomeSessions) {
  auto session = session_from_answer(whole(success_answer));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->access_token, "tok-123");
  EXPECT_EQ(session->profile_id, "0123abcd");
  EXPECT_EQ(session->profile_name, "Notch");
  EXPECT_EQ(session->user_properties, R"({"twitch_access_token":["tw\"itch"]})");

  auto no_user = session_from_answer(whole(R"({"accessToken":"t","selectedProfile":{"id":"i","name":"n"}})"));
  ASSERT_TRUE(no_user);
  EXPECT_EQ(no_user->user_properties, "");

  auto later_twitch =
      session_from_answer(whole(R"({"accessToken":"t","user":{"properties":[{"name":"preferredLanguage","value":"en"},)"
                                R"({"name":"twitch_access_token","value":"x"}]}})"));
  ASSERT_TRUE(later_twitch);
  EXPECT_EQ(later_twitch->user_properties, "");
  EXPECT_EQ(later_twitch->profile_name, "");  // no selectedProfile: an empty name

  EXPECT_FALSE(session_from_answer({403, true, test::vendor_fixture("auth-error.json"), {}}));
  EXPECT_FALSE(session_from_answer(whole("")));
}

// Anything but a whole 2xx JSON document with a non-empty string token fails,
// for the launch and the settings window's login test alike.
TEST_F(LoginTest, OnlyAWholeSuccessfulDocumentLogsIn) {
  struct Case {
    std::string query;  // a fault of the development server
    std::string answer;
    const char* what;
  };
  const Case cases[] = {
      {"forbidden=1", success_answer, "403 whose error names the accessToken"},
      {"cut=30", success_answer, "200 cut after 30 bytes"},
      {"", "<html><body>Proxy login: accessToken required</body></html>", "a proxy's page"},
      {"", R"({"accessToken":null})", "null token"},
      {"", R"({"accessToken":""})", "empty token"},
      {"", R"({"accessToken":42})", "number token"},
      {"", R"({"accessToken":"t")", "unfinished document"},
  };
  for (const Case& c : cases) {
    answer = c.answer;
    Addresses faulty = addresses;
    faulty.auth_server = served.url("/auth") + "?" + c.query + "&";
    EXPECT_FALSE(test_login(faulty, "a", "b")) << c.what;
  }
  answer = R"({"accessToken":"t"})";
  EXPECT_TRUE(test_login(addresses, "a", "b"));
}

TEST_F(LoginTest, EndlessAndTricklingAnswersAreCutOff) {
  Addresses endless = addresses;
  endless.auth_server = served.url("/auth") + "?endless=1&";
  AuthAnswer cut = authenticate(endless, "a", "b");
  EXPECT_FALSE(cut.complete);
  EXPECT_LE(cut.body.size(), size_t(login_limits.max_bytes));
  EXPECT_FALSE(test_login(endless, "a", "b"));

  // Sent whole, this answer would log in after 19 seconds.
  answer = R"({"accessToken":"t"})";
  Addresses trickle = addresses;
  trickle.auth_server = served.url("/auth") + "?trickle=1&";
  AuthAnswer slow = authenticate(trickle, "a", "b", {64 * kib, 1000, 0, 0});
  EXPECT_FALSE(slow.complete);
  EXPECT_FALSE(session_from_answer(slow));
}

TEST_F(LoginTest, LoginReadsTheBase64FileAndAsksTheServer) {
  test::TempRunDir app_data;
  test::set_environment("APPDATA", app_data.path().string());
  EXPECT_FALSE(login(addresses));  // no login file

  // The Windows build's form: Base64 of the GBK bytes, here broken by blanks and CR LF.
  test::write_bytes(login_file(), utf8_to_gb18030("玩家@例子.cn|") + "cGFz c3cg\r\nw9w=");
  auto details = read_login_file();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->email, "玩家@例子.cn");
  EXPECT_EQ(details->password, "passw 密");
  auto session = login(addresses);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->profile_name, "Notch");
  EXPECT_NE(served.server.requests().back().body.find("\"password\": \"passw 密\""), std::string::npos);

  answer = test::vendor_fixture("auth-error.json");
  answer_status = 403;
  EXPECT_FALSE(login(addresses));
  EXPECT_FALSE(test_login(addresses, "a", "b"));
  test::write_bytes(login_file(), "no separator");
  EXPECT_FALSE(read_login_file());
  // "|" is legal in an address; the password part never holds one.
  test::write_bytes(login_file(), "we|ird@example.com|cGFzcw==");
  details = read_login_file();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->email, "we|ird@example.com");
  EXPECT_EQ(details->password, "pass");
  test::unset_environment("APPDATA");
}

TEST_F(LoginTest, ASilentServerTimesOut) {
  Addresses silent = addresses;
  silent.auth_server = served.url("/auth") + "?delay=2500&";  // the answer would come after the limit
  AuthAnswer answer = authenticate(silent, "a", "b", {64 * kib, 1000, 0, 0});
  EXPECT_FALSE(answer.complete);
  EXPECT_EQ(answer.body, "");
}

TEST(Base64, DecodesLikeTheWindowsBuild) {
  EXPECT_EQ(decode_base64("cGFzc3dvcmQ="), "password");
  EXPECT_EQ(decode_base64("cGFz\r\nc3dv cmQ="), "password");
  EXPECT_EQ(decode_base64("YQ=="), "a");
  EXPECT_EQ(decode_base64("YWI"), "ab");
  EXPECT_EQ(decode_base64(""), "");
}
