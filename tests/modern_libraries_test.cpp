#include "launch/modern_libraries.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/path_text.h"
#include "test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

const Platform linux_x64{"linux", "x86_64", "6.1.0"};

Json vendor_manifest(const std::string& file) {
  return Json::parse(test::vendor_fixture(file));
}

std::vector<std::string> below_libraries(const std::vector<BatchItem>& files) {
  std::vector<std::string> out;
  for (const BatchItem& f : files) out.push_back(test::relative_text(f.target, libraries_dir()));
  return out;
}

std::vector<std::string> native_paths(const LibraryPlan& plan) {
  std::vector<BatchItem> files;
  for (const NativeArchive& n : plan.natives) files.push_back(n.file);
  return below_libraries(files);
}

class ModernLibrariesTest : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  Addresses addresses = addresses_on("http://127.0.0.1:9");
};

}  // namespace

TEST_F(ModernLibrariesTest, NativesOf1165ComeFromTheNativesMap) {
  LibraryPlan plan = plan_libraries(vendor_manifest("1.16.5.json"), linux_x64, addresses);
  EXPECT_EQ(native_paths(plan), (std::vector<std::string>{
                                    "org/lwjgl/lwjgl/3.2.2/lwjgl-3.2.2-natives-linux.jar",
                                    "org/lwjgl/lwjgl-jemalloc/3.2.2/lwjgl-jemalloc-3.2.2-natives-linux.jar",
                                    "org/lwjgl/lwjgl-openal/3.2.2/lwjgl-openal-3.2.2-natives-linux.jar",
                                    "org/lwjgl/lwjgl-opengl/3.2.2/lwjgl-opengl-3.2.2-natives-linux.jar",
                                    "org/lwjgl/lwjgl-glfw/3.2.2/lwjgl-glfw-3.2.2-natives-linux.jar",
                                    "org/lwjgl/lwjgl-tinyfd/3.2.2/lwjgl-tinyfd-3.2.2-natives-linux.jar",
                                    "org/lwjgl/lwjgl-stb/3.2.2/lwjgl-stb-3.2.2-natives-linux.jar",
                                    "com/mojang/text2speech/1.11.3/text2speech-1.11.3-natives-linux.jar",
                                }));
  EXPECT_EQ(plan.natives[0].file.sha1s, std::vector<std::string>{"ae7976827ca2a3741f6b9a843a89bacd637af350"});
  EXPECT_EQ(path_from_utf8(plan.natives[0].file.name),
            path_from_utf8("libraries/org/lwjgl/lwjgl/3.2.2/lwjgl-3.2.2-natives-linux.jar"));
  EXPECT_EQ(plan.natives[0].file.size, 124776);
  EXPECT_TRUE(plan.natives[0].exclude.empty());
  EXPECT_EQ(plan.natives[7].exclude, std::vector<std::string>{"META-INF/"});
  EXPECT_EQ(plan.natives[0].file.url,
            "https://libraries.minecraft.net/org/lwjgl/lwjgl/3.2.2/lwjgl-3.2.2-natives-linux.jar");

  // The class path has each artifact once: the macOS-only 3.2.1 builds are gone.
  std::vector<std::string> class_path = below_libraries(plan.class_path);
  EXPECT_EQ(class_path.size(), 33u);
  EXPECT_EQ(class_path.front(), "com/mojang/patchy/1.3.9/patchy-1.3.9.jar");
  EXPECT_EQ(std::count(class_path.begin(), class_path.end(), "org/lwjgl/lwjgl/3.2.2/lwjgl-3.2.2.jar"), 1);
  for (const std::string& path : class_path) EXPECT_EQ(path.find("3.2.1"), std::string::npos) << path;
}

TEST_F(ModernLibrariesTest, NativesOf1201AreTheLinuxClassifierLibraries) {
  LibraryPlan plan = plan_libraries(vendor_manifest("1.20.1.json"), linux_x64, addresses);
  EXPECT_EQ(native_paths(plan), (std::vector<std::string>{
                                    "org/lwjgl/lwjgl-glfw/3.3.1/lwjgl-glfw-3.3.1-natives-linux.jar",
                                    "org/lwjgl/lwjgl-jemalloc/3.3.1/lwjgl-jemalloc-3.3.1-natives-linux.jar",
                                    "org/lwjgl/lwjgl-openal/3.3.1/lwjgl-openal-3.3.1-natives-linux.jar",
                                    "org/lwjgl/lwjgl-opengl/3.3.1/lwjgl-opengl-3.3.1-natives-linux.jar",
                                    "org/lwjgl/lwjgl-stb/3.3.1/lwjgl-stb-3.3.1-natives-linux.jar",
                                    "org/lwjgl/lwjgl-tinyfd/3.3.1/lwjgl-tinyfd-3.3.1-natives-linux.jar",
                                    "org/lwjgl/lwjgl/3.3.1/lwjgl-3.3.1-natives-linux.jar",
                                }));
  // They are on the class path too, where the game's native loader finds them.
  std::vector<std::string> class_path = below_libraries(plan.class_path);
  EXPECT_EQ(class_path.size(), 52u);
  EXPECT_EQ(std::count(class_path.begin(), class_path.end(), native_paths(plan)[0]), 1);
  for (const std::string& path : class_path) {
    EXPECT_EQ(path.find("macos"), std::string::npos) << path;
    EXPECT_EQ(path.find("windows"), std::string::npos) << path;
  }
}

TEST_F(ModernLibrariesTest, ArchitectureAndRepositoriesAndHostilePaths) {
  const Json profile = Json::parse(R"({"libraries":[
    {"name":"tv.twitch:twitch-platform:5.16","natives":{"linux":"natives-linux-${arch}"},"extract":{"exclude":["META-INF/"]}},
    {"name":"net.loader:loader:0.14","url":"https://repo.example/maven"},
    {"name":"plain:lib:1"},
    {"name":"x86:only:1","rules":[{"action":"allow","os":{"arch":"x86"}}]},
    {"name":"evil:lib:1","downloads":{"artifact":{"path":"../../../../etc/cron.d/x","url":"http://e/x"}}},
    {"name":"..:..:.."},
    {"name":"nocolons"}
  ]})");
  LibraryPlan plan = plan_libraries(profile, linux_x64, addresses);
  EXPECT_EQ(native_paths(plan),
            std::vector<std::string>{"tv/twitch/twitch-platform/5.16/twitch-platform-5.16-natives-linux-64.jar"});
  EXPECT_EQ(plan.natives[0].file.url,
            addresses.libraries + "/tv/twitch/twitch-platform/5.16/twitch-platform-5.16-natives-linux-64.jar");
  EXPECT_EQ(below_libraries(plan.class_path),
            (std::vector<std::string>{"net/loader/loader/0.14/loader-0.14.jar", "plain/lib/1/lib-1.jar"}));
  EXPECT_EQ(plan.class_path[0].url, "https://repo.example/maven/net/loader/loader/0.14/loader-0.14.jar");
  EXPECT_EQ(plan.class_path[1].size, -1);

  LibraryPlan x86 = plan_libraries(profile, {"linux", "x86", "6.1.0"}, addresses);
  EXPECT_EQ(native_paths(x86)[0], "tv/twitch/twitch-platform/5.16/twitch-platform-5.16-natives-linux-32.jar");
  EXPECT_EQ(x86.class_path.size(), 3u);
}
