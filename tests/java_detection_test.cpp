#include "platform/java_detection.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

class JavaDetection : public ::testing::Test {
 protected:
  test::TempRunDir dir;
  Path old_current = fs::current_path();
  void TearDown() override { fs::current_path(old_current); }
  Path jvm() { return dir.path() / "jvm"; }
  JavaSearch nowhere() { return {"", "", jvm()}; }

  // A file at `file`; runnable when `executable`.
  Path put_java(const Path& file, bool executable = true) {
    test::write_bytes(file, "#!/bin/sh\n");
    fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return file;
  }
};

}  // namespace

TEST_F(JavaDetection, JavaHomeComesFirstWhenItsJavaRuns) {
  const Path home = dir.path() / "home";
  const Path path_java = put_java(dir.path() / "path/java");
  put_java(jvm() / "java-17-openjdk/bin/java");
  JavaSearch search{home.string(), (dir.path() / "path").string(), jvm()};

  const Path home_java = put_java(home / "bin/java");
  EXPECT_EQ(detect_java_path(search), home_java.string());

  put_java(home_java, false);  // not runnable: the next place answers
  EXPECT_EQ(detect_java_path(search), path_java.string());

  search.java_home = "home";  // relative to whatever the current folder is: not used
  fs::current_path(dir.path());
  put_java(home_java);
  EXPECT_EQ(detect_java_path(search), path_java.string());
}

TEST_F(JavaDetection, JavaOnPathIsTheRealFileBehindItsLinks) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  const Path real = put_java(dir.path() / "opt/jdk-21/bin/java");
  fs::create_directories(dir.path() / "alternatives");
  fs::create_symlink(real, dir.path() / "alternatives/java");
  fs::create_directories(dir.path() / "usr-bin");
  fs::create_symlink("../alternatives/java", dir.path() / "usr-bin/java");
  // Skipped on the way: a folder named java, a file that does not run, a relative entry.
  fs::create_directories(dir.path() / "folder/java");
  put_java(dir.path() / "plain/java", false);
  fs::current_path(dir.path());
  put_java(dir.path() / "relative/java");

  const std::string path = "relative::" + (dir.path() / "folder").string() + ":" + (dir.path() / "plain").string() +
                           ":" + (dir.path() / "usr-bin").string();
  EXPECT_EQ(detect_java_path({"", path, jvm()}), real.string());
}

TEST_F(JavaDetection, JvmFolderGivesTheHighestJavaVersion) {
  for (const char* name : {"java-1.8.0-openjdk-amd64", "java-11-openjdk-amd64", "default-java", "jdk-17.0.9",
                           "jdk-17.0.10", "java-9-openjdk"})
    put_java(jvm() / name / "bin/java");
  put_java(jvm() / "jdk-25/bin/java", false);     // the highest, but it does not run
  fs::create_directories(jvm() / "java-99/bin");  // no java at all
  EXPECT_EQ(detect_java_path(nowhere()), (jvm() / "jdk-17.0.10/bin/java").string());

  fs::remove_all(jvm());
  put_java(jvm() / "java-1.8.0-openjdk/bin/java");
  put_java(jvm() / "java-7-openjdk/bin/java");  // the old "1." numbering counts by its second number
  EXPECT_EQ(detect_java_path(nowhere()), (jvm() / "java-1.8.0-openjdk/bin/java").string());
}

TEST_F(JavaDetection, EveryInstalledJavaListedOnceInSearchOrder) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  const Path home = dir.path() / "home";
  const Path home_java = put_java(home / "bin/java");
  const Path jdk8 = put_java(jvm() / "java-8-openjdk/bin/java");
  const Path jdk21 = put_java(jvm() / "jdk-21/bin/java");
  fs::create_directories(dir.path() / "bin");
  fs::create_symlink(jdk8, dir.path() / "bin/java");  // on PATH too: listed there only
  const std::string path = (dir.path() / "bin").string() + ":" + (home / "bin").string();
  EXPECT_EQ(installed_javas({home.string(), path, jvm()}),
            (std::vector<std::string>{home_java.string(), jdk8.string(), jdk21.string()}));
}

TEST_F(JavaDetection, NothingFoundGivesTheNotFoundText) {
  EXPECT_EQ(detect_java_path(nowhere()), "没有找到java路径,请手动指定javaw.exe");
  const JavaSearch none{"/nonexistent", "/nonexistent:/also-not", dir.path() / "no-jvm"};
  EXPECT_TRUE(installed_javas(none).empty());
  EXPECT_EQ(detect_java_path(none), java_not_found);
}
