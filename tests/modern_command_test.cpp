#include "launch/modern_command.h"

#include <gtest/gtest.h>

#include "accounts/injector.h"
#include "platform/file_io.h"
#include "platform/path_text.h"
#include "platform/system_name.h"
#include "test_support.h"
#include "fixture_files.h"

using namespace brisklet;

namespace {

const Platform linux_x64{"linux", "x86_64", "6.1.0"};

class ModernCommandTest : public ::testing::Test {
 protected:
  // The command for a vendor manifest installed as version `name`.
  // Offline without a session.
  std::vector<std::string> command_for(const std::string& name, std::optional<LoginSession> session) {
    Json profile = Json::parse(test::vendor_fixture(name + ".json"));
    const LibraryPlan plan = plan_libraries(profile, linux_x64, addresses_on("http://127.0.0.1:9"));
    const VersionFiles files = version_files(profile, name);
    const ModernLaunchInfo info = modern_launch_info(name, profile, plan, files);
    class_path = info.class_path;
    LaunchInputs in;
    in.java_path = "/opt/java/bin/java";
    in.max_memory_mb = "2048";
    in.version_name = name;
    in.player_name = session ? session->profile_name : "Steve";
    in.official_login = session.has_value();
    if (session) in.session = *session;
    in.agent_arguments = agent;
    return modern_command(in, info, linux_x64);
  }

  const LoginSession mojang{"tok", "uuid-1", "Notch", R"({"twitch_access_token":["tw"]})", "mojang", {}, {}, {}, {}};
  const LoginSession msa{"game-tok", "0123abcd", "Alex", {}, "msa", "2535400000000001", "client-7", {}, {}};

  std::string natives(const std::string& name) { return utf8_of_path(version_natives_dir(name)); }
  std::string log_option() {
    return "-Dlog4j.configurationFile=" + utf8_of_path(run_dir.path() / path_from_utf8(".minecraft/assets/log_configs/client-1.12.xml"));
  }

  test::TempRunDir run_dir;
  std::string class_path;
  std::vector<std::string> agent;
};

}  // namespace

TEST_F(ModernCommandTest, Version1165OfflineAndOnline) {
  const std::vector<std::string> head = {"/opt/java/bin/java",
                                         "-Xmx2048m",
                                         "-Djava.library.path=" + natives("1.16.5"),
                                         "-Dminecraft.launcher.brand=brisklet",
                                         "-Dminecraft.launcher.version=1.0",
                                         "-cp"};
  std::vector<std::string> offline = head;
  offline.insert(offline.end(), {"CP",
                                 log_option(),
                                 "net.minecraft.client.main.Main",
                                 "--username",
                                 "Steve",
                                 "--version",
                                 "1.16.5",
                                 "--gameDir",
                                 ".minecraft",
                                 "--assetsDir",
                                 ".minecraft/assets",
                                 "--assetIndex",
                                 "1.16",
                                 "--uuid",
                                 "5627dd98e6be3c21b8a8e92344183641",
                                 "--accessToken",
                                 "0",
                                 "--userType",
                                 "legacy",
                                 "--versionType",
                                 "release"});
  std::vector<std::string> got = command_for("1.16.5", std::nullopt);
  offline[head.size()] = class_path;
  EXPECT_EQ(got, offline);

  std::vector<std::string> online = offline;
  online[head.size() + 4] = "Notch";
  online[head.size() + 14] = "uuid-1";
  online[head.size() + 16] = "tok";
  online[head.size() + 18] = "mojang";
  EXPECT_EQ(command_for("1.16.5", mojang), online);

  // The class path: every library once, the game jar last.
  EXPECT_EQ(std::count(class_path.begin(), class_path.end(), class_path_separator()), 33);
  EXPECT_EQ(class_path.substr(class_path.rfind(class_path_separator()) + 1), utf8_of_path(version_jar("1.16.5")));
}

TEST_F(ModernCommandTest, Version1201OfflineOnlineAndMicrosoft) {
  const std::string n = natives("1.20.1");
  std::vector<std::string> offline = {"/opt/java/bin/java",
                                      "-Xmx2048m",
                                      "-Djava.library.path=" + n,
                                      "-Djna.tmpdir=" + n,
                                      "-Dorg.lwjgl.system.SharedLibraryExtractPath=" + n,
                                      "-Dio.netty.native.workdir=" + n,
                                      "-Dminecraft.launcher.brand=brisklet",
                                      "-Dminecraft.launcher.version=1.0",
                                      "-cp",
                                      "CP",
                                      log_option(),
                                      "net.minecraft.client.main.Main",
                                      "--username",
                                      "Steve",
                                      "--version",
                                      "1.20.1",
                                      "--gameDir",
                                      ".minecraft",
                                      "--assetsDir",
                                      ".minecraft/assets",
                                      "--assetIndex",
                                      "5",
                                      "--uuid",
                                      "5627dd98e6be3c21b8a8e92344183641",
                                      "--accessToken",
                                      "0",
                                      "--clientId",
                                      "",
                                      "--xuid",
                                      "",
                                      "--userType",
                                      "legacy",
                                      "--versionType",
                                      "release"};
  std::vector<std::string> got = command_for("1.20.1", std::nullopt);
  offline[9] = class_path;
  EXPECT_EQ(got, offline);
  EXPECT_EQ(std::count(class_path.begin(), class_path.end(), class_path_separator()), 52);

  std::vector<std::string> online = offline;
  online[13] = "Notch";
  online[23] = "uuid-1";
  online[25] = "tok";
  online[31] = "mojang";
  EXPECT_EQ(command_for("1.20.1", mojang), online);

  // A Microsoft sign-in fills the client id and the Xbox user id too.
  std::vector<std::string> microsoft = offline;
  microsoft[13] = "Alex";
  microsoft[23] = "0123abcd";
  microsoft[25] = "game-tok";
  microsoft[27] = "client-7";
  microsoft[29] = "2535400000000001";
  microsoft[31] = "msa";
  EXPECT_EQ(command_for("1.20.1", msa), microsoft);

  // An account server's agent comes right before the main class.
  agent = injector_arguments("/rd/.minecraft/authlib-injector.jar", "https://skins.example/api",
                             R"({"meta":{"serverName":"Skins"}})");
  std::vector<std::string> with_agent = online;
  with_agent.insert(with_agent.begin() + 11,
                    {"-javaagent:/rd/.minecraft/authlib-injector.jar=https://skins.example/api",
                     "-Dauthlibinjector.yggdrasil.prefetched=eyJtZXRhIjp7InNlcnZlck5hbWUiOiJTa2lucyJ9fQ=="});
  EXPECT_EQ(command_for("1.20.1", mojang), with_agent);
}

TEST_F(ModernCommandTest, ValuesAreNeverReadAsPlaceholdersAndAManifestWithoutJvmArgumentsGetsTheDefaults) {
  Json profile = Json::parse(R"({"mainClass":"M","type":"snapshot",
    "arguments":{"game":["--name","${auth_player_name}","${version_type}",{"rules":[{"action":"allow"}],"value":7}]}})");
  ModernLaunchInfo info;
  info.profile = profile;
  info.class_path = "/l/a.jar:/v/v.jar";
  info.natives_dir = "/v/natives";
  LaunchInputs in;
  in.java_path = "java";
  in.max_memory_mb = "512";
  in.player_name = "${classpath}";
  EXPECT_EQ(modern_command(in, info, linux_x64),
            (std::vector<std::string>{"java", "-Xmx512m", "-Djava.library.path=/v/natives", "-cp", "/l/a.jar:/v/v.jar",
                                      "M", "--name", "${classpath}", "snapshot"}));
}

TEST(OfflineUuid, MatchesWhatOfflineServersCompute) {
  EXPECT_EQ(offline_uuid("Notch"), "b50ad385829d3141a2167e7d7539ba7f");
  EXPECT_EQ(offline_uuid("Steve"), "5627dd98e6be3c21b8a8e92344183641");
}
