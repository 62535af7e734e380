#include "launch/old_form_manifest.h"

#include <gtest/gtest.h>

#include "fixture_files.h"
#include "game_start.h"
#include "platform/file_io.h"
#include "platform/path_text.h"
#include "platform/system_name.h"
#include "sha1_hex.h"
#include "test_support.h"

using namespace brisklet;

namespace {

const Addresses addresses = addresses_on("http://127.0.0.1:9");

void install_manifest(const std::string& version, const std::string& fixture) {
  test::write_bytes(version_manifest(version), test::vendor_fixture(fixture));
}

}  // namespace

TEST(LibraryPath, FollowsTheRepositoryLayout) {
  EXPECT_EQ(library_path("org.lwjgl.lwjgl:lwjgl:2.9.0"), "org/lwjgl/lwjgl/lwjgl/2.9.0/lwjgl-2.9.0.jar");
  EXPECT_EQ(library_path("net.minecraftforge:forge:1.7.10-10.13.4.1614-1.7.10"),
            "net/minecraftforge/forge/1.7.10-10.13.4.1614-1.7.10/forge-1.7.10-10.13.4.1614-1.7.10.jar");
  EXPECT_EQ(library_path("plain"), "/plain/plain.jar");
}

TEST(Manifest, TheRealOneSevenTenManifest) {
  test::TempRunDir run_dir;
  install_manifest("1.7.10", "1.7.10.json");
  ManifestReading reading = read_manifest("1.7.10", addresses);

  auto entries = test::class_path_entries(reading.info.class_path);
  ASSERT_EQ(entries.size(), 30u);  // 33 libraries less 4 "platform" ones, plus the jar
  EXPECT_EQ(entries[0], utf8_of_path(libraries_dir() / path_from_utf8("com/mojang/netty/1.7.7/netty-1.7.7.jar")));
  EXPECT_EQ(entries.back(), utf8_of_path(version_jar("1.7.10")));
  for (const auto& e : entries) {
    EXPECT_TRUE(path_from_utf8(e).is_absolute()) << e;
    EXPECT_EQ(e.find("platform"), std::string::npos) << e;
  }
  EXPECT_EQ(reading.info.main_class, "net.minecraft.client.main.Main");
  EXPECT_NE(reading.info.arguments_template.find("${auth_player_name}"), std::string::npos);

  ASSERT_EQ(reading.missing.size(), 29u);
  EXPECT_EQ(reading.missing[0].name, "com/mojang/netty/1.7.7/netty-1.7.7.jar");
  EXPECT_EQ(reading.missing[0].url, addresses.libraries + "/com/mojang/netty/1.7.7/netty-1.7.7.jar");
  EXPECT_EQ(reading.missing[0].target, libraries_dir() / "com/mojang/netty/1.7.7/netty-1.7.7.jar");
  EXPECT_EQ(reading.missing[0].sha1s, std::vector<std::string>{"dc4a57fabcfdfc66420751f29cda96644d0294f7"});
  EXPECT_EQ(reading.missing[0].size, 14725);

  // A jar cut short by an interrupted transfer is still missing, and so is
  // one of the right size whose bytes are not those of its digest; once they
  // are, it is not, and the order stays.
  const Path first = reading.missing[0].target;
  test::write_bytes(first, std::string(14724, 'j'));
  EXPECT_EQ(read_manifest("1.7.10", addresses).missing.size(), 29u);
  test::write_bytes(first, std::string(14725, 'j'));
  EXPECT_EQ(read_manifest("1.7.10", addresses).missing.size(), 29u);
  auto manifest = nlohmann::ordered_json::parse(test::read_bytes(version_manifest("1.7.10")));
  manifest["libraries"][0]["downloads"]["artifact"]["sha1"] = test::sha1_hex(std::string(14725, 'j'));
  test::write_bytes(version_manifest("1.7.10"), manifest.dump());
  ManifestReading again = read_manifest("1.7.10", addresses);
  EXPECT_EQ(again.missing.size(), 28u);
  EXPECT_EQ(again.info.class_path, reading.info.class_path);
}

TEST(Manifest, ForgeLibrariesComeFromTheirOwnRepository) {
  test::TempRunDir run_dir;
  install_manifest("forge", "1.7.10-Forge10.13.4.1614-1.7.10.json");
  ManifestReading reading = read_manifest("forge", addresses);
  ASSERT_FALSE(reading.missing.empty());
  const std::string forge = library_path("net.minecraftforge:forge:1.7.10-10.13.4.1614-1.7.10");
  EXPECT_EQ(reading.missing[0].name, forge);
  EXPECT_EQ(reading.missing[0].url, "http://files.minecraftforge.net/maven/" + forge);
  EXPECT_EQ(reading.missing[1].url, addresses.libraries + "/" + reading.missing[1].name);
  EXPECT_EQ(reading.info.main_class, "net.minecraft.launchwrapper.Launch");
  int with_checksums = 0;
  for (const auto& ref : reading.missing) with_checksums += !ref.sha1s.empty();
  EXPECT_EQ(with_checksums, 11);
}

TEST(Manifest, MissingBrokenAndHostileManifests) {
  test::TempRunDir run_dir;
  ManifestReading none = read_manifest("absent", addresses);
  EXPECT_EQ(none.info.class_path, utf8_of_path(version_jar("absent")));
  EXPECT_EQ(none.info.main_class, "");
  EXPECT_TRUE(none.missing.empty());

  test::write_bytes(version_manifest("broken"), "{\"libraries\": [");
  EXPECT_TRUE(read_manifest("broken", addresses).missing.empty());

  test::write_bytes(version_manifest("hostile"),
                    R"({"libraries":[{"name":"a:..:..:b"},{"name":"..:x:1"},{"name":"ok.group:lib:1"},)"
                    R"({"name":"plain"},{"name":"com.x:debug-tools:1"}],"mainClass":"Main"})");
  ManifestReading hostile = read_manifest("hostile", addresses);
  ASSERT_EQ(hostile.missing.size(), 2u);
  EXPECT_EQ(hostile.missing[0].name, "ok/group/lib/1/lib-1.jar");
  EXPECT_EQ(hostile.missing[1].name, "plain/plain.jar");
  EXPECT_EQ(test::class_path_entries(hostile.info.class_path).size(), 3u);
}
