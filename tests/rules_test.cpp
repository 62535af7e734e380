#include "launch/rules.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

struct RuleCase {
  const char* rules;
  bool custom_resolution;
  bool allowed;
};

const Platform linux_x64{"linux", "x86_64", "6.1.0-13-amd64"};

}  // namespace

TEST(Rules, TheLastMatchingRuleDecides) {
  const RuleCase cases[] = {
      {"null", false, true},
      {"[]", false, true},
      {R"("allow")", false, false},  // unreadable conditions are not met
      {R"([{"action":"allow"}])", false, true},
      {R"([{"action":"allow","os":{"name":"osx"}}])", false, false},  // none matches
      {R"([{"action":"allow","os":{"name":"linux"}}])", false, true},
      {R"([{"action":"allow"},{"action":"disallow","os":{"name":"osx"}}])", false, true},
      {R"([{"action":"allow"},{"action":"disallow","os":{"name":"linux"}}])", false, false},
      {R"([{"action":"disallow","os":{"name":"linux"}},{"action":"allow"}])", false, true},
      {R"([{"action":"allow","os":{"arch":"x86"}}])", false, false},
      {R"([{"action":"allow","os":{"arch":"x86_64"}}])", false, true},
      {R"([{"action":"allow","os":{"name":"linux","arch":"arm64"}}])", false, false},
      {R"([{"action":"allow","os":{"version":"^6\\."}}])", false, true},
      {R"([{"action":"allow","os":{"version":"^10\\."}}])", false, false},
      {R"([{"action":"allow","os":{"version":"(unclosed"}}])", false, false},
      {R"([{"action":"allow","features":{"is_demo_user":true}}])", false, false},
      {R"([{"action":"allow","features":{"is_demo_user":false}}])", false, true},
      {R"([{"action":"allow","features":{"has_quick_plays_support":true}}])", false, false},
      {R"([{"action":"allow","features":{"has_custom_resolution":true}}])", false, false},
      {R"([{"action":"allow","features":{"has_custom_resolution":true}}])", true, true},
      {R"([{"action":"allow","os":{"name":"linux"},"features":{"is_demo_user":true}}])", false, false},
      {R"([{"action":"sideways"}])", false, false},
  };
  for (const RuleCase& c : cases) {
    Features features;
    features.has_custom_resolution = c.custom_resolution;
    EXPECT_EQ(rules_allow(Json::parse(c.rules), linux_x64, features), c.allowed) << c.rules;
  }
}

TEST(Rules, ThisMachineIsNamedAsTheVendorNamesIt) {
  const Platform here = this_platform();
  EXPECT_EQ(here.os_name, "linux");
  EXPECT_TRUE(here.arch == "x86_64" || here.arch == "x86" || here.arch == "arm64") << here.arch;
  EXPECT_FALSE(here.os_version.empty());
}
