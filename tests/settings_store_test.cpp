#include "base/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "base/dir_layout.h"
#include "base/text_codec.h"
#include "platform/path_text.h"
#include "environment.h"
#include "processes.h"
#include "test_support.h"
#include "this_system.h"

using namespace brisklet;
using brisklet::test::read_bytes;
using brisklet::test::write_bytes;

namespace {

class SettingsStore : public ::testing::Test {
 protected:
  test::TempRunDir run_dir;
  void write_cfg(const std::string& utf8_text) { write_bytes(cfg_file(), utf8_to_gb18030(utf8_text)); }
  std::string cfg_text() { return gb18030_to_utf8(read_bytes(cfg_file())); }
};

// Runs `write` where an unreadable file is unreadable: in a child process
// under another user when the tests run as root, who may read anything.
// True when it reports a write.
bool as_unprivileged(const std::function<bool()>& write) {
  if (!test::running_with_every_right()) return write();
  return test::as_ordinary_user([&] { return write() ? 1 : 0; }) == 1;
}

// Starts a settings writer process.
test::StartedProgram start_writer(const Path& run_dir, const std::string& prefix, int count) {
  return test::start_program({SETTINGS_WRITER, run_dir.string(), prefix, std::to_string(count)});
}

}  // namespace

TEST_F(SettingsStore, MissingFileGivesEveryDefault) {
  EXPECT_EQ(settings::read(settings::first_run), "真");
  EXPECT_EQ(settings::read(settings::background_mode), "随机皮肤");
  EXPECT_EQ(settings::read(settings::selected_version), "1");
  EXPECT_EQ(settings::read(settings::player_name), "");
  EXPECT_EQ(settings::read(settings::java_path), "");
  EXPECT_EQ(settings::read(settings::max_memory_mb), "1024");
  EXPECT_EQ(settings::read(settings::official_login), "假");
  EXPECT_TRUE(settings::read_truth(settings::first_run));
  EXPECT_FALSE(settings::read_truth(settings::official_login));
  EXPECT_EQ(settings::read_number(settings::max_memory_mb), 1024);
  EXPECT_FALSE(std::filesystem::exists(cfg_file()));  // reading creates nothing
}

TEST_F(SettingsStore, PresentEmptyKeyReadsEmptyAndOtherTruthTextsAreFalse) {
  write_cfg("[BriskletNEW]\r\n最大内存=\r\n正版登录=true\r\n第一次运行=假\r\n");
  EXPECT_EQ(settings::read(settings::max_memory_mb), "");
  EXPECT_EQ(settings::read_number(settings::max_memory_mb), 0);
  EXPECT_EQ(settings::read(settings::official_login), "true");
  EXPECT_FALSE(settings::read_truth(settings::official_login));
  EXPECT_FALSE(settings::read_truth(settings::first_run));
  EXPECT_EQ(settings::read(settings::background_mode), "随机皮肤");  // absent key: default
}

TEST_F(SettingsStore, ReadsLikeThePrivateProfileFunctions) {
  // Lower-case section and key, blanks around "=", LF lines, no final line end,
  // the key twice (the first wins), and the key in a foreign section first.
  write_cfg(
      "[Other]\nJAVA路径=wrong\n[brisklet new]\n[briskletnew]\n  Java路径  =  /usr/bin/java  \n"
      "java路径=second\n游戏名字=Steve");
  EXPECT_EQ(settings::read(settings::java_path), "/usr/bin/java");
  EXPECT_EQ(settings::read(settings::player_name), "Steve");
}

TEST_F(SettingsStore, WindowsFileRoundTripsExceptTheChangedLine) {
  const std::string before_key =
      "; written by the Windows build\r\n[Foreign]\r\nkey=值\r\n\r\n[BriskletNEW]\r\n"
      "第一次运行=假\r\n游戏名字=老玩家\r\n";
  const std::string after_key = "java路径=C:\\Program Files\\Java\\bin\\javaw.exe\r\nunknown line\r\n[Tail]\r\nx=1";
  write_cfg(before_key + "最大内存=1024\r\n" + after_key);
  const std::string original = read_bytes(cfg_file());

  settings::write(settings::max_memory_mb, "2048");
  EXPECT_EQ(read_bytes(cfg_file()), utf8_to_gb18030(before_key + "最大内存=2048\r\n" + after_key));

  settings::write(settings::max_memory_mb, "1024");
  EXPECT_EQ(read_bytes(cfg_file()), original);
}

TEST_F(SettingsStore, WritesAddKeysAndSectionsWhereTheyBelong) {
  settings::write(settings::player_name, "玩家");
  EXPECT_EQ(cfg_text(), "[BriskletNEW]\r\n游戏名字=玩家\r\n");

  write_cfg("[BriskletNEW]\n游戏名字=a\n\n[Other]\nk=v");
  settings::write(settings::selected_version, "3");
  EXPECT_EQ(cfg_text(), "[BriskletNEW]\n游戏名字=a\n选中的版本=3\n\n[Other]\nk=v");

  write_cfg("[Other]\nk=v");
  settings::write(settings::first_run, "假");
  EXPECT_EQ(cfg_text(), "[Other]\nk=v\n[BriskletNEW]\n第一次运行=假\n");

  write_cfg("[BriskletNEW]\n游戏名字=a");
  settings::write(settings::java_path, "/usr/bin/java");
  EXPECT_EQ(cfg_text(), "[BriskletNEW]\n游戏名字=a\njava路径=/usr/bin/java\n");
}

TEST_F(SettingsStore, TwoWritesOfOneKeyKeepTheLast) {
  settings::write(settings::player_name, "first");
  settings::write(settings::player_name, "second");
  EXPECT_EQ(settings::read(settings::player_name), "second");
  EXPECT_EQ(cfg_text(), "[BriskletNEW]\r\n游戏名字=second\r\n");
}

TEST_F(SettingsStore, ALineBreakInAValueCannotAddAKey) {
  settings::write(settings::player_name, "x\r\n正版登录=真");
  EXPECT_EQ(settings::read(settings::official_login), "假");
  EXPECT_EQ(settings::read(settings::player_name), "x  正版登录=真");
}

TEST_F(SettingsStore, ConcurrentWritersOfDifferentKeysAllSurvive) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 25; ++i) settings::write("key" + std::to_string(t), std::to_string(i));
    });
  }
  for (auto& w : writers) w.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(settings::read("key" + std::to_string(t), ""), "24");
  for (const auto& entry : std::filesystem::directory_iterator(run_dir.path()))
    EXPECT_TRUE(entry.path().filename() == "brisklet.cfg" || entry.path().filename() == "brisklet.cfg.lock")
        << entry.path();  // no temporary file left behind
}

TEST_F(SettingsStore, WritersInSeveralProcessesLoseNoKey) {
  const std::vector<std::string> prefixes = {"a", "b", "c", "d"};
  const int keys_each = 50;
  std::vector<test::StartedProgram> writers;
  for (const std::string& prefix : prefixes) writers.push_back(start_writer(run_dir.path(), prefix, keys_each));
  for (test::StartedProgram writer : writers) EXPECT_EQ(test::wait_for(writer), 0);
  std::vector<std::string> lost;
  for (const std::string& prefix : prefixes)
    for (int i = 0; i < keys_each; ++i)
      if (settings::read(prefix + std::to_string(i), "lost") != "v") lost.push_back(prefix + std::to_string(i));
  EXPECT_TRUE(lost.empty()) << lost.size() << " keys lost, the first " << lost.front();
}

TEST_F(SettingsStore, AFileThatCannotBeReadIsNeitherReplacedNorShrunk) {
  if (!test::keeps_mode_bits()) GTEST_SKIP() << "this system keeps no mode bits to make a file unreadable";
  write_cfg("[BriskletNEW]\r\n游戏名字=老玩家\r\njava路径=/usr/bin/java\r\n[Other]\r\nk=v\r\n");
  const std::string before = read_bytes(cfg_file());
  std::filesystem::permissions(cfg_file(), std::filesystem::perms::none);
  std::filesystem::permissions(run_dir.path(), std::filesystem::perms::all);  // the folder itself is writable
  EXPECT_FALSE(as_unprivileged([] { return settings::write(settings::max_memory_mb, "2048"); }));
  std::filesystem::permissions(cfg_file(), std::filesystem::perms::owner_read);
  EXPECT_EQ(read_bytes(cfg_file()), before);
}

TEST_F(SettingsStore, LoneCarriageReturnsEndLinesForReaderAndWriter) {
  write_cfg("[BriskletNEW]\r游戏名字=老玩家\r[Other]\rk=v\r");
  EXPECT_EQ(settings::read(settings::player_name), "老玩家");
  settings::write(settings::java_path, "/usr/bin/java");
  settings::write(settings::java_path, "/usr/bin/java");
  EXPECT_EQ(settings::read(settings::java_path), "/usr/bin/java");
  EXPECT_EQ(cfg_text(), "[BriskletNEW]\r游戏名字=老玩家\rjava路径=/usr/bin/java\r[Other]\rk=v\r");
}

TEST_F(SettingsStore, ALinkAtTheFileIsWrittenThrough) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  test::TempRunDir elsewhere;
  set_run_directory(run_dir.path());
  write_bytes(elsewhere.path() / "shared.cfg", utf8_to_gb18030("[BriskletNEW]\r\n游戏名字=老玩家\r\n"));
  std::filesystem::create_symlink(elsewhere.path() / "shared.cfg", cfg_file());
  ASSERT_TRUE(settings::write(settings::max_memory_mb, "2048"));
  EXPECT_TRUE(std::filesystem::is_symlink(cfg_file()));
  EXPECT_EQ(gb18030_to_utf8(read_bytes(elsewhere.path() / "shared.cfg")),
            "[BriskletNEW]\r\n游戏名字=老玩家\r\n最大内存=2048\r\n");
}

TEST_F(SettingsStore, FilesLeftUnderPredictableNamesDoNotBlockWrites) {
  // What a killed process with the same id would have left under a name made
  // of the process id and a counter.
  for (int n = 0; n < 64; ++n)
    write_bytes(run_dir.path() / (".brisklet.cfg." + std::to_string(::getpid()) + "." + std::to_string(n) + ".part"),
                "half");
  EXPECT_TRUE(settings::write(settings::player_name, "玩家"));
  EXPECT_EQ(settings::read(settings::player_name), "玩家");
}

TEST(SettingsNumbers, LeadingDecimalIntegerOrZero) {
  const std::pair<const char*, int> cases[] = {{"1024", 1024}, {"  7", 7},
                                               {"+3", 3},      {"-2", -2},
                                               {"12abc", 12},  {"abc", 0},
                                               {"", 0},        {"99999999999", INT_MAX},
                                               {"0x10", 0},    {"-99999999999", INT_MIN}};
  for (auto [text, value] : cases) EXPECT_EQ(settings::parse_number(text), value) << text;
}

TEST(DirLayout, EveryPathLiesBelowTheRunDirectoryAndIsAbsolute) {
  test::TempRunDir run_dir;
  const std::filesystem::path root = run_dir.path();
  EXPECT_EQ(run_directory(), root);
  EXPECT_EQ(cfg_file(), root / path_from_utf8("brisklet.cfg"));
  EXPECT_EQ(version_manifest("1.7.10"), root / path_from_utf8(".minecraft/versions/1.7.10/1.7.10.json"));
  EXPECT_EQ(version_jar("我的 版本"), root / path_from_utf8(".minecraft/versions/我的 版本/我的 版本.jar"));
  EXPECT_EQ(legacy_jar("old"), root / path_from_utf8(".minecraft/versions/old/minecraft.jar"));
  EXPECT_EQ(separate_dir_marker("v"), root / path_from_utf8(".minecraft/versions/v/游戏独立"));
  EXPECT_EQ(launcher_profiles_file(), root / path_from_utf8(".minecraft/launcher_profiles.json"));
  EXPECT_EQ(import_marker(), root / path_from_utf8(".minecraft/bin/已经导入.删除本文件重新导入"));
  EXPECT_EQ(temp_download_file(), root / path_from_utf8("mctemp/mcdl.temp"));
  EXPECT_EQ(lib_temp_file(), root / path_from_utf8("mctemp/lib.temp"));
  EXPECT_EQ(skin_dir(), root / path_from_utf8("bgskin"));
  EXPECT_EQ(repack_picture(), root / path_from_utf8("1.png"));
  EXPECT_EQ(retexture_picture(), root / path_from_utf8("2.png"));
  for (auto p : {libraries_dir(), natives_dir(), assets_dir(), assets_temp_file(), versions_dir()})
    EXPECT_TRUE(p.is_absolute() && p.string().starts_with(root.string())) << p;
}

TEST(DirLayout, LoginFileFollowsTheApplicationDataFolderAtEachCall) {
  test::set_environment("APPDATA", "/tmp/appdata-one");
  EXPECT_EQ(login_file(), path_from_utf8("/tmp/appdata-one/brisklet/login"));
  test::set_environment("APPDATA", "/tmp/appdata-two");
  EXPECT_EQ(login_file(), path_from_utf8("/tmp/appdata-two/brisklet/login"));
  test::unset_environment("APPDATA");
  ASSERT_FALSE(user_data_directory().empty());
  EXPECT_EQ(login_file(), user_data_directory() / "brisklet" / "login");
}
