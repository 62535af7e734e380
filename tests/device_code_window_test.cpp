#include "accounts/device_code_window.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "clipboard_text.h"
#include "net_test_support.h"
#include "toolkit/test_driver.h"

using namespace brisklet;

namespace {

constexpr const char* title = "微软登录";

// The Microsoft sign-in's code and token endpoints; the token comes at the
// first poll when `grant` is set, else the player is still typing.
class DeviceCodeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.server.post("/msa/devicecode", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"device_code":"dev","user_code":"WXYZ-9876","verification_uri":"https://microsoft.com/link",)"
                    R"("interval":1,"expires_in":900})",
                    "application/json");
    });
    served.server.post("/msa/token", [this](const httplib::Request&, httplib::Response& r) {
      if (grant) return r.set_content(R"({"access_token":"ms","refresh_token":"r"})", "application/json");
      r.status = 400;
      r.set_content(R"({"error":"authorization_pending"})", "application/json");
    });
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    tk::driver::reset();
  }

  int polls() const {
    int n = 0;
    for (const auto& r : served.server.requests()) n += r.target == "/msa/token";
    return n;
  }

  bool grant = false;
  test::ServedFolder served;
  Addresses addresses;
};

}  // namespace

TEST_F(DeviceCodeWindowTest, ShowsTheCodeCopiesItAndClosingStopsThePolling) {
  std::vector<std::string> texts;
  std::string copied;
  tk::driver::when_shown(title, [&](tk::WindowId w) {
    for (tk::ControlId c : tk::driver::controls(w)) texts.push_back(tk::text(c));
    tk::driver::click(tk::driver::find_control(w, "复制代码"));
    copied = test::clipboard_text();
    tk::close_window(w);
  });
  const LoginResult result = device_code_sign_in(addresses, device_code_prompts(0));
  EXPECT_FALSE(result.session);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(polls(), 0);  // closed before the first poll was due
  EXPECT_NE(std::find(texts.begin(), texts.end(), "WXYZ-9876"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "https://microsoft.com/link"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "打开网页"), texts.end());
  EXPECT_EQ(copied, "WXYZ-9876");
  EXPECT_TRUE(tk::driver::open_windows().empty());
}

TEST_F(DeviceCodeWindowTest, TheWindowGoesWhenTheTokenComes) {
  grant = true;
  bool shown = false;
  tk::driver::when_shown(title, [&](tk::WindowId) { shown = true; });
  // The Xbox step fails on this server; the window is gone all the same.
  const LoginResult result = device_code_sign_in(addresses, device_code_prompts(0));
  EXPECT_TRUE(shown);
  EXPECT_EQ(polls(), 1);
  EXPECT_EQ(result.failure, "Xbox Live登录失败");
  tk::driver::process_events();
  EXPECT_TRUE(tk::driver::open_windows().empty());
}
