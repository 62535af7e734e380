#include "launch/version_profile.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

std::vector<std::string> library_names(const Json& profile) {
  std::vector<std::string> names;
  for (const Json& library : profile["libraries"]) names.push_back(library["name"].get<std::string>());
  return names;
}

class VersionProfileTest : public ::testing::Test {
 protected:
  void install(const std::string& name, const std::string& json) { test::write_bytes(version_manifest(name), json); }
  void install_fixture(const std::string& name, const std::string& fixture) { install(name, test::fixture_bytes(fixture)); }
  test::TempRunDir run_dir;
};

}  // namespace

TEST_F(VersionProfileTest, AChildIsMergedWithItsParent) {
  install_fixture("1.20.1", "vendor/1.20.1.json");
  install_fixture("loader-1.20.1", "loader-1.20.1.json");
  const Json parent = Json::parse(read_file(version_manifest("1.20.1")).value());
  std::optional<Json> merged = load_profile("loader-1.20.1");
  ASSERT_TRUE(merged);

  // The child's two first; the parent's guava gives way to the child's newer one.
  std::vector<std::string> names = library_names(*merged);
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
  EXPECT_FALSE(merged->contains("inheritsFrom"));
  EXPECT_EQ((*merged)["assetIndex"], parent["assetIndex"]);
  EXPECT_EQ((*merged)["downloads"], parent["downloads"]);
  const Json& jvm = (*merged)["arguments"]["jvm"];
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
  EXPECT_EQ((*merged)["libraries"].size(), 18u + 33u - 3u);  // jopt-simple, guava and commons-lang3 are the child's
}

TEST_F(VersionProfileTest, ChainsThatCannotBeFollowedGiveNothing) {
  install("a", R"({"inheritsFrom":"b","mainClass":"A"})");
  install("b", R"({"inheritsFrom":"a"})");
  install("lost", R"({"inheritsFrom":"missing"})");
  install("climbs", R"({"inheritsFrom":"../../outside"})");
  install("odd", R"({"inheritsFrom":7})");
  install("broken", "{not json");
  for (const char* name : {"a", "lost", "climbs", "odd", "broken", "absent"}) EXPECT_FALSE(load_profile(name)) << name;
  EXPECT_EQ(missing_parent("lost"), "missing");
  for (const char* name : {"a", "climbs", "odd", "broken", "absent"}) EXPECT_EQ(missing_parent(name), "") << name;

  install("grandparent", R"({"id":"grandparent","mainClass":"G","libraries":[{"name":"g:base:1"}]})");
  install("parent", R"({"inheritsFrom":"grandparent","libraries":[{"name":"p:mid:1"}]})");
  install("child", R"({"inheritsFrom":"parent","mainClass":"C","libraries":[{"name":"g:base:2"}]})");
  std::optional<Json> merged = load_profile("child");
  ASSERT_TRUE(merged);
  EXPECT_EQ(library_names(*merged), (std::vector<std::string>{"g:base:2", "p:mid:1"}));
  EXPECT_EQ((*merged)["jar"], "grandparent");  // the parent runs its own parent's jar
  EXPECT_EQ((*merged)["mainClass"], "C");
}
