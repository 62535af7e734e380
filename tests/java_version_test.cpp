#include "launch/java_version.h"

#include <gtest/gtest.h>

#include "platform/java_detection.h"
#include "environment.h"
#include "platform/path_text.h"
#include "stand_in_java.h"
#include "test_support.h"

using namespace brisklet;

namespace {

// A Java home with a `release` file, or with a program that answers -version.
std::string fake_java(const Path& home, const std::string& release, const std::string& version_line) {
  const Path java = home / "bin" / java_program_name;
  test::put_java_answering(java, version_line);
  if (!release.empty()) test::write_bytes(home / "release", release);
  return utf8_of_path(java);
}

// The tests' own Java, found where a player's JAVA_HOME names it.
void name_the_tests_java_as_java_home() {
  const Path java = std::filesystem::absolute(path_from_utf8(test::real_java()));  // with its drive on Windows
  test::set_environment("JAVA_HOME", utf8_of_path(java.parent_path().parent_path()));
}

}  // namespace

TEST(JavaVersion, VersionTexts) {
  const struct {
    const char* text;
    int major;
  } cases[] = {
      {"IMPLEMENTOR=\"Debian\"\nJAVA_VERSION=\"17.0.15\"\n", 17},
      {"JAVA_VERSION=\"1.8.0_392\"", 8},
      {"JAVA_VERSION=\"21\"", 21},
      {"openjdk version \"17.0.9\" 2023-10-17\nOpenJDK Runtime Environment", 17},
      {"Picked up _JAVA_OPTIONS: -Xmx1g\njava version \"1.8.0_202\"", 8},
      {"JAVA_VERSION=\"x\"", 0},
      {"nothing here", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(major_of_version_text(c.text), c.major) << c.text;
}

TEST(JavaVersion, TheReleaseFileFirstThenTheProgram) {
  test::TempRunDir dir;
  EXPECT_EQ(java_major_version(fake_java(dir.path() / "jdk8", "JAVA_VERSION=\"1.8.0_392\"\n", "ignored")), 8);
  EXPECT_EQ(java_major_version(fake_java(dir.path() / "jre", "", "openjdk version \"11.0.2\" 2019-01-15")), 11);
  EXPECT_EQ(java_major_version(fake_java(dir.path() / "mute", "", "")), 0);
  EXPECT_EQ(java_major_version(utf8_of_path(dir.path() / "absent" / "bin" / java_program_name)), 0);
  name_the_tests_java_as_java_home();
  const std::vector<std::string> javas = installed_javas();
  ASSERT_FALSE(javas.empty());  // the tests' own Java
  EXPECT_GE(java_major_version(javas.front()), 11);
}

TEST(JavaVersion, AnInstalledJavaOfTheRightVersionIsOffered) {
  name_the_tests_java_as_java_home();
  std::optional<JavaOffer> offer = java_for(11);
  ASSERT_TRUE(offer);
  EXPECT_GE(offer->major, 11);
  EXPECT_FALSE(java_for(999));
  EXPECT_EQ(java_too_old_text(17, 8, JavaOffer{"/usr/lib/jvm/j17/bin/java", 17}),
            "此游戏版本需要Java 17或更新的版本,当前设置的Java版本为8。\r\n已找到Java 17:/usr/lib/jvm/j17/bin/java\r\n"
            "是否改用它启动游戏?");
  EXPECT_EQ(java_too_old_text(17, 8, std::nullopt),
            "此游戏版本需要Java 17或更新的版本,当前设置的Java版本为8。\r\n请安装Java 17后在设置中选择它。");
}
