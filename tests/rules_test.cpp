/*
 * Checks rules_allow with whole rule lists on a fixed platform, then with single version patterns,
 * and finally checks that this_platform describes the running machine in the words such rules use.
 * The first two tests are tables whose rows hold the input and the expected verdict. They build
 * their own Platform, so their results do not depend on the machine running them.
 */
#include "launch/rules.h"

#include <gtest/gtest.h>

#include "launch/version_pattern.h"
#include "this_system.h"

using namespace brisklet;

namespace {

struct RuleCase {
  const char* rules;
  bool custom_resolution;
  bool allowed;
};

// The version text matters too: ^6\. matches it and ^10\. does not.
const Platform linux_x64{"linux", "x86_64", "6.1.0-13-amd64"};

}  // namespace

TEST(Rules, TheLastMatchingRuleDecides) {
  // No rules at all means allowed, but a list in which nothing matches means refused. Later
  // matches override earlier ones: allow followed by disallow for linux refuses, while the reverse
  // order allows. All conditions of one rule must hold, so linux with arm64 fails here on the
  // architecture. An unknown feature required to be true, or an unknown action, does not allow.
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
    // The one feature that varies between rows; is_demo_user keeps its default, which the rows
    // above treat as false.
    features.has_custom_resolution = c.custom_resolution;
    EXPECT_EQ(rules_allow(Json::parse(c.rules), linux_x64, features), c.allowed) << c.rules;
  }
}

TEST(Rules, OsVersionPatternsReadTheFormsManifestsUseAndNoOthers) {
  struct PatternCase {
    std::string pattern;
    std::string version;
    bool matches;
  };
  // Patterns search anywhere unless anchored. With ^10\.5\.\d$ the text 10.5.8 matches, 10.5.10
  // fails because \d takes one digit before the end, and 110.5.8 fails at the start. Groups,
  // counted repeats and \b match nothing, even where a full regex engine would accept the text, as
  // with ^10{1} on 10. A pattern one character over max_version_pattern is refused although it
  // equals its text.
  const PatternCase cases[] = {
      {R"(^10\.5\.\d$)", "10.5.8", true},  // the forms of the vendor's manifests
      {R"(^10\.5\.\d$)", "10.5.10", false},
      {R"(^10\.5\.\d$)", "110.5.8", false},
      {R"(^10\.5\.\d$)", "10.6.8", false},
      {R"(^10\.)", "10.0.19045", true},
      {R"(^10\.)", "6.1.0-13-amd64", false},
      {R"(\.1\.)", "6.1.0-13-amd64", true},  // anywhere in the text
      {R"(-amd64$)", "6.1.0-13-amd64", true},
      {R"(^6\.[0-9]+\.)", "6.12.3", true},
      {R"(^6\.[^.]*$)", "6.1", true},
      {R"(^6\.[^.]*$)", "6.1.0", false},
      {R"(^5\.1?0)", "5.0.1", true},
      {R"(^5\.1?0)", "5.10", true},
      {R"(^\w+-\D)", "6_1-rc", true},
      {R"(^.*\s)", "6.1 x", true},
      {"^$", "", true},
      {"(unclosed", "(unclosed", false},  // outside the form: matches nothing
      {R"(^(10|11)\.)", "10.0", false},
      {"^10{1}", "10", false},
      {R"(\b10)", "10", false},
      {"[9-0]", "5", false},
      {std::string(max_version_pattern + 1, '1'), std::string(max_version_pattern + 1, '1'), false},
      // Hostile patterns: backtracking engines run for ever on the first and
      // overflow their stack on the second.
      {"^(.*.*.*.*.*.*.*)*!$", "6.1.0-13-amd64-6.1.0-13-amd64", false},
      {std::string(30000, '(') + "x" + std::string(30000, ')'), "x", false},
  };
  for (const PatternCase& c : cases) {
    // A single allow rule whose only condition is the version, so the verdict is exactly whether
    // the pattern matched.
    const Json rules = {{{"action", "allow"}, {"os", {{"version", c.pattern}}}}};
    // The failure message cuts the pattern to 40 characters because the longest one has 60001.
    EXPECT_EQ(rules_allow(rules, {"linux", "x86_64", c.version}, Features{}), c.matches)
        << c.pattern.substr(0, 40) << " on " << c.version;
  }
}

TEST(Rules, ThisMachineIsNamedAsTheVendorNamesIt) {
  const Platform here = this_platform();
  EXPECT_EQ(here.os_name, test::vendor_os_name());
  EXPECT_TRUE(here.arch == "x86_64" || here.arch == "x86" || here.arch == "arm64") << here.arch;
  // The value differs from machine to machine, so only its presence is checked.
  EXPECT_FALSE(here.os_version.empty());
}
