/*
 * Runs the login store and the keyring calls beneath it against a real keyring, so the tests need
 * one that can be reached. A save puts the address and the name of a keyring entry in the login
 * file, and reading follows that name to the password. The tests cut the entry name out of the
 * file and look it up directly, which shows whether a delete or a later save also cleared the
 * keyring.
 */
#include "platform/keyring.h"

#include <gtest/gtest.h>

#include "accounts/login_file.h"
#include "base/text_codec.h"
#include "environment.h"
#include "test_support.h"

using namespace brisklet;

namespace {

class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override { test::set_environment("APPDATA", app_data.path().string()); }
  void TearDown() override { test::unset_environment("APPDATA"); }
  test::TempRunDir app_data;
};

}  // namespace

// The password mixes quotes, a backslash, a bar and Chinese text, so an escaping or encoding slip
// on the way to the keyring and back would change it.
TEST_F(KeyringTest, SaveReadBackAndDelete) {
  const std::string password = "s3cret \"密码\" \\ |";
  ASSERT_TRUE(save_login("玩家@example.com", password)) << "no Secret Service reachable";
  const std::string file = test::read_bytes(login_file());
  EXPECT_EQ(file.find("s3cret"), std::string::npos);
  // Six bytes encode to exactly eight Base64 characters without padding, so an encoded password
  // would begin with this text whatever follows "s3cret".
  EXPECT_EQ(file.find("czNjcmV0"), std::string::npos);  // nor its Base64
  EXPECT_EQ(gb18030_to_utf8(file).rfind("玩家@example.com|keyring:", 0), 0u);

  auto details = read_login_file();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->email, "玩家@example.com");
  EXPECT_EQ(details->password, password);

  // The entry name has to be taken before delete_login removes the file; 8 is the length of
  // "keyring:".
  const std::string entry = gb18030_to_utf8(file).substr(gb18030_to_utf8(file).find("keyring:") + 8);
  delete_login();
  EXPECT_FALSE(std::filesystem::exists(login_file()));
  EXPECT_FALSE(keyring_lookup(entry));
  EXPECT_FALSE(read_login_file());
}

TEST_F(KeyringTest, ABase64FileIsReplacedAtTheNextSave) {
  test::write_bytes(login_file(), "old@example.com|cGFzc3dvcmQ=");
  ASSERT_TRUE(read_login_file());
  EXPECT_EQ(read_login_file()->password, "password");
  ASSERT_TRUE(save_login("old@example.com", "password"));
  // The padding sign is left off the search, so the encoded password is found with or without it.
  EXPECT_EQ(test::read_bytes(login_file()).find("cGFzc3dvcmQ"), std::string::npos);
  EXPECT_EQ(read_login_file()->password, "password");

  // A second save replaces the entry; the first one is gone from the keyring.
  const std::string first = test::read_bytes(login_file());
  ASSERT_TRUE(save_login("old@example.com", "changed"));
  EXPECT_FALSE(keyring_lookup(first.substr(first.find("keyring:") + 8)));
  EXPECT_EQ(read_login_file()->password, "changed");
}

TEST_F(KeyringTest, AnAddressHoldingABarKeepsItsPasswordAndEntry) {
  ASSERT_TRUE(save_login("we|ird@example.com", "pw"));
  auto details = read_login_file();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->email, "we|ird@example.com");
  EXPECT_EQ(details->password, "pw");
  const std::string file = test::read_bytes(login_file());
  const std::string entry = file.substr(file.find("keyring:") + 8);
  delete_login();
  EXPECT_FALSE(keyring_lookup(entry));  // the password does not stay behind in the keyring
}

// A refresh token runs to well over a kilobyte; the store must keep every
// byte, and a shorter secret stored after it must not keep the old tail.
TEST_F(KeyringTest, LongSecretsComeBackWholeAndReplaceOneAnother) {
  std::string token;
  // The running number makes each piece differ, so a lost or repeated piece cannot go unnoticed.
  for (int i = 0; token.size() < 3000; ++i) token += "M.C5" + std::to_string(i) + "_令牌-";
  const std::string entry = "long-secret-test";
  ASSERT_TRUE(keyring_store_at(entry, token, "Brisklet 测试")) << "no keyring reachable";
  EXPECT_EQ(keyring_lookup(entry), token);
  ASSERT_TRUE(keyring_store_at(entry, "short", "Brisklet 测试"));
  EXPECT_EQ(keyring_lookup(entry), "short");
  ASSERT_TRUE(keyring_store_at(entry, token + token, "Brisklet 测试"));
  EXPECT_EQ(keyring_lookup(entry), token + token);
  keyring_remove(entry);
  EXPECT_FALSE(keyring_lookup(entry));
}
