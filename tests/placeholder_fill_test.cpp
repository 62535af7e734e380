/*
 * Runs fill_placeholders_once over a table of texts against one fixed set of values and compares
 * each whole result. Two of the values hold placeholder syntax themselves, so filling already
 * filled text again would change the outcome.
 */
#include "launch/placeholder_fill.h"

#include <gtest/gtest.h>

using namespace brisklet;

TEST(PlaceholderFill, FillsEachPlaceholderOnceAndNeverItsValue) {
  // The value of a is chosen so that ${a}auth_access_token} becomes }${auth_access_token}, a
  // placeholder that exists only after filling and has to stay.
  const PlaceholderValues values = {
      {"auth_player_name", "${auth_access_token}"}, {"auth_access_token", "secret"}, {"a", "}${"}, {"empty", ""}};
  const struct {
    const char* text;
    const char* filled;
  } cases[] = {
      {"--username=${auth_player_name}", "--username=${auth_access_token}"},  // a value is not read again
      {"${auth_access_token}${auth_access_token}", "secretsecret"},
      {"${a}auth_access_token}", "}${auth_access_token}"},
      {"${unknown} ${auth_access_token}", "${unknown} secret"},
      {"${${auth_access_token}", "${secret"},
      {"x${empty}y", "xy"},
      {"open ${ never closed", "open ${ never closed"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fill_placeholders_once(c.text, values), c.filled) << c.text;
}
