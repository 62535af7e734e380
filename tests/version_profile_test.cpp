/*
 * Checks how a version's manifest is joined with the one it inherits from. A test writes small or
 * vendor manifests to where version_manifest points, calls load_profile on the child's name, and
 * compares the merged Json with what parent and child held. Installing must come first, since the
 * chain is followed by name through those files. The last test also passes merged profiles on to
 * the planning, command and manifest readers, to show that members of the wrong kind do not make
 * them throw.
 */
#include "launch/version_profile.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "launch/old_form_manifest.h"
#include "launch/modern_command.h"
#include "test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

// Keeps the order of the list, which the tests rely on to see whose libraries come first. A name
// that is not text makes get throw, so this suits well-formed profiles and not the malformed ones
// of the last test.
std::vector<std::string> library_names(const Json& profile) {
  std::vector<std::string> names;
  for (const Json& library : profile["libraries"]) names.push_back(library["name"].get<std::string>());
  return names;
}

class VersionProfileTest : public ::testing::Test {
 protected:
  void install(const std::string& name, const std::string& json) { test::write_bytes(version_manifest(name), json); }
  void install_fixture(const std::string& name, const std::string& fixture) { install(name, test::fixture_bytes(fixture)); }
  // gtest builds a new fixture object for each test, so this is made before the test body installs
  // anything and destroyed after it.
  test::TempRunDir run_dir;
};

}  // namespace

TEST_F(VersionProfileTest, AChildIsMergedWithItsParent) {
  install_fixture("1.20.1", "vendor/1.20.1.json");
  install_fixture("loader-1.20.1", "loader-1.20.1.json");
  // The raw parent is read back from the installed file, so the expectations below follow the
  // fixture instead of repeating its sizes and values.
  const Json parent = Json::parse(read_file(version_manifest("1.20.1")).value());
  std::optional<Json> merged = load_profile("loader-1.20.1");
  ASSERT_TRUE(merged);

  // The child's two first; the parent's guava gives way to the child's newer one.
  std::vector<std::string> names = library_names(*merged);
  // The child brings two libraries and displaces one of the parent's, so the total is the parent's
  // count plus one.
  ASSERT_EQ(names.size(), parent["libraries"].size() + 1);
  EXPECT_EQ(names[0], "com.google.guava:guava:32.0-jre");
  EXPECT_EQ(names[1], "net.loader:loader:0.14.21");
  EXPECT_EQ(std::count(names.begin(), names.end(), "com.google.guava:guava:31.1-jre"), 0);
  EXPECT_EQ(names[2], parent["libraries"][0]["name"]);
  // The parent's own alternatives for one artifact (natives for each system) stay.
  EXPECT_EQ(
      std::count_if(names.begin(), names.end(), [](auto& n) { return n.rfind("org.lwjgl:lwjgl:3.3.1:", 0) == 0; }), 6);

  EXPECT_EQ((*merged)["mainClass"], "net.loader.Launch");
  EXPECT_EQ((*merged)["id"], "loader-1.20.1");
  EXPECT_EQ((*merged)["jar"], "1.20.1");
  // The merged profile stands by itself: a reader need not look for a parent again.
  EXPECT_FALSE(merged->contains("inheritsFrom"));
  EXPECT_EQ((*merged)["assetIndex"], parent["assetIndex"]);
  EXPECT_EQ((*merged)["downloads"], parent["downloads"]);
  const Json& jvm = (*merged)["arguments"]["jvm"];
  // Arguments are joined, not replaced: the parent's come first and the child's one is added at
  // the end.
  EXPECT_EQ(jvm.size(), parent["arguments"]["jvm"].size() + 1);
  EXPECT_EQ(jvm.back(), "-Dloader.side=client");
  const Json& game = (*merged)["arguments"]["game"];
  EXPECT_EQ(game[0], "--username");
  EXPECT_EQ(game.back(), "${game_directory}/mods");
}

TEST_F(VersionProfileTest, AnOldFormChildKeepsItsOwnArgumentsAndTakesTheJarItNames) {
  install_fixture("1.7.10", "vendor/1.7.10.json");
  install_fixture("forge", "vendor/1.7.10-Forge10.13.4.1614-1.7.10.json");
  std::optional<Json> merged = load_profile("forge");
  ASSERT_TRUE(merged);
  EXPECT_EQ((*merged)["jar"], "1.7.10");
  EXPECT_EQ((*merged)["mainClass"], "net.minecraft.launchwrapper.Launch");
  EXPECT_NE((*merged)["minecraftArguments"].get<std::string>().find("FMLTweaker"), std::string::npos);
  // The two lists hold 51 entries together; dropping the parent's three displaced ones leaves 48.
  EXPECT_EQ((*merged)["libraries"].size(), 18u + 33u - 3u);  // jopt-simple, guava and commons-lang3 are the child's
}

TEST_F(VersionProfileTest, ChainsThatCannotBeFollowedGiveNothing) {
  // These two name each other, so following a to b leads back to a; the load has to end with
  // nothing instead of going round for ever.
  install("a", R"({"inheritsFrom":"b","mainClass":"A"})");
  install("b", R"({"inheritsFrom":"a"})");
  install("lost", R"({"inheritsFrom":"missing"})");
  install("climbs", R"({"inheritsFrom":"../../outside"})");
  install("odd", R"({"inheritsFrom":7})");
  install("broken", "{not json");
  for (const char* name : {"a", "lost", "climbs", "odd", "broken", "absent"}) EXPECT_FALSE(load_profile(name)) << name;
  // Only a well-formed name with no manifest is reported as missing. The cycle, the climbing path,
  // the number, the unreadable manifest and the absent version itself give an empty string.
  EXPECT_EQ(missing_parent("lost"), "missing");
  for (const char* name : {"a", "climbs", "odd", "broken", "absent"}) EXPECT_EQ(missing_parent(name), "") << name;

  // Three levels: g:base:2 from the child displaces the grandparent's g:base:1, and the parent's
  // p:mid:1 follows it.
  install("grandparent", R"({"id":"grandparent","mainClass":"G","libraries":[{"name":"g:base:1"}]})");
  install("parent", R"({"inheritsFrom":"grandparent","libraries":[{"name":"p:mid:1"}]})");
  install("child", R"({"inheritsFrom":"parent","mainClass":"C","libraries":[{"name":"g:base:2"}]})");
  std::optional<Json> merged = load_profile("child");
  ASSERT_TRUE(merged);
  EXPECT_EQ(library_names(*merged), (std::vector<std::string>{"g:base:2", "p:mid:1"}));
  EXPECT_EQ((*merged)["jar"], "grandparent");  // the parent runs its own parent's jar
  EXPECT_EQ((*merged)["mainClass"], "C");
}

TEST_F(VersionProfileTest, MembersOfTheWrongKindReadAsMissingInEveryManifestReader) {
  struct KindCase {
    const char* parent;
    const char* child;
    // A jar of the wrong kind counts as none. In the parent it leaves p's own jar, as in the first
    // two rows; in the child it does not hide the parent's "base", as in the next two.
    const char* jar;  // the version whose jar the merged profile runs
  };
  const KindCase cases[] = {
      {R"({"jar":null})", R"({"inheritsFrom":"p"})", "p"},
      {R"({"jar":1})", R"({"inheritsFrom":"p"})", "p"},
      {R"({"jar":"base"})", R"({"inheritsFrom":"p","jar":null})", "base"},
      {R"({"jar":"base"})", R"({"inheritsFrom":"p","jar":["c"]})", "base"},
      {R"({"libraries":{"a":1},"arguments":[]})",
       R"({"inheritsFrom":"p","libraries":7,"arguments":{"game":"x","jvm":[1,{"rules":"x"}]}})", "p"},
      {R"({"arguments":{"game":["a"],"jvm":null}})", R"({"inheritsFrom":"p","arguments":{"game":{"x":1}}})", "p"},
      {R"({"libraries":[1,null,"x",{"name":5},{"name":"a:b:1","rules":{"os":1}},)"
       R"({"name":"a:b:2","rules":[{"action":"allow","os":{"version":7,"name":[]}}]}]})",
       R"({"inheritsFrom":"p","libraries":[{"name":["x"]},{"name":"a:b:3","url":4,"checksums":"0"}]})", "p"},
      {R"({"libraries":[{"name":"a:b:1","natives":{"linux":7},"extract":{"exclude":"META-INF/"},)"
       R"("downloads":{"artifact":{"path":1,"size":"9","sha1":2},"classifiers":[]}}]})",
       R"({"inheritsFrom":"p"})", "p"},
      {R"({"downloads":{"client":[]},"logging":{"client":{"file":7}},"assetIndex":"x","assets":3,"mainClass":1,)"
       R"("type":{},"javaVersion":{"majorVersion":"17"},"minecraftArguments":["a"]})",
       R"({"inheritsFrom":"p","logging":null})", "p"},
      {R"({"arguments":{"jvm":[{"rules":[{"action":"allow","features":[]}],"value":{"a":1}}],"game":null}})",
       R"({"inheritsFrom":"p","arguments":null})", "p"},
  };
  const Addresses addresses = addresses_on("http://127.0.0.1:9");
  for (const KindCase& c : cases) {
    // The rows have no names, so a failure is identified by its two manifests.
    SCOPED_TRACE(std::string(c.parent) + " / " + c.child);
    // Both names are overwritten in each round, so load_profile has to see the new contents and
    // not those of the row before.
    install("p", c.parent);
    install("c", c.child);
    std::optional<Json> merged;
    // Declared outside the macro, whose statement has a scope of its own, so the result can be
    // used afterwards.
    ASSERT_NO_THROW(merged = load_profile("c"));
    ASSERT_TRUE(merged);
    EXPECT_EQ(text_member(*merged, "jar"), c.jar);
    // The results are dropped, as only an exception counts here. The last call takes the name p,
    // so the malformed parent is also read without going through the merge.
    EXPECT_NO_THROW({
      const VersionFiles files = version_files(*merged, "c");
      const LibraryPlan plan = plan_libraries(*merged, this_platform(), addresses);
      modern_command(LaunchInputs{}, modern_launch_info("c", *merged, plan, files), this_platform());
      read_manifest_json(*merged, c.jar, addresses);
      read_manifest("p", addresses);
    });
  }
}
