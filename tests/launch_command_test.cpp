/*
 * Checks that placeholders are filled in a single pass, so that a value which itself looks like a
 * placeholder is never expanded.
 */
#include "launch/launch_command.h"

#include <gtest/gtest.h>

using namespace brisklet;

TEST(Placeholders, InsertedTextIsNotSearchedAgain) {
  LaunchInputs in;
  in.version_name = "${auth_access_token}";
  in.player_name = "${user_type}";
  in.official_login = true;
  in.session.access_token = "secret-token";
  in.session.profile_id = "uuid";
  struct Case {
    const char* argument;
    const char* filled;
  };
  // A second pass would turn the version name into "secret-token" in the first row. Unknown and
  // unclosed placeholders stay as written, and user_type gives "legacy" although an official login
  // is set.
  const Case cases[] = {
      {"${version_name}", "${auth_access_token}"},
      {"${auth_player_name}", "${user_type}"},
      {"${auth_access_token}", "secret-token"},
      {"v=${version_name},u=${auth_uuid}${user_type}", "v=${auth_access_token},u=uuidlegacy"},
      {"${unknown}${version_name", "${unknown}${version_name"},
  };
  for (const Case& c : cases) EXPECT_EQ(fill_placeholders(c.argument, in), c.filled) << c.argument;

  in.official_login = false;  // offline, the session's placeholders stay as written
  EXPECT_EQ(fill_placeholders("${auth_session}/${auth_uuid}", in), "${auth_session}/${auth_uuid}");
}
