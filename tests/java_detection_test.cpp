#include "platform/java_detection.h"

#include <gtest/gtest.h>

#include "stand_in_java.h"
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
  // Where a Java home keeps its program, by this system's name for it.
  static Path bin_java() { return Path("bin") / java_program_name; }
  JavaSearch nowhere() { return {.jvm_dirs = {jvm()}}; }

  // A stand-in Java at `file`; one detection passes over unless `runnable`.
  Path put_java(const Path& file, bool runnable = true) {
    test::put_stand_in_java(file, runnable);
    return file;
  }
};

}  // namespace

TEST_F(JavaDetection, JavaHomeComesFirstWhenItsJavaRuns) {
  const Path home = dir.path() / "home";
  const Path path_java = put_java(dir.path() / "path" / java_program_name);
  put_java(jvm() / "java-17-openjdk" / bin_java());
  JavaSearch search{.java_home = home.string(), .path = (dir.path() / "path").string(), .jvm_dirs = {jvm()}};

  const Path home_java = put_java(home / bin_java());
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
  const Path real = put_java(dir.path() / "opt/jdk-21" / bin_java());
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
  EXPECT_EQ(detect_java_path({.path = path, .jvm_dirs = {jvm()}}), real.string());
}

TEST_F(JavaDetection, JvmFolderGivesTheHighestJavaVersion) {
  for (const char* name : {"java-1.8.0-openjdk-amd64", "java-11-openjdk-amd64", "default-java", "jdk-17.0.9",
                           "jdk-17.0.10", "java-9-openjdk"})
    put_java(jvm() / name / bin_java());
  put_java(jvm() / "jdk-25" / bin_java(), false);  // the highest, but it does not run
  fs::create_directories(jvm() / "java-99/bin");   // no java at all
  EXPECT_EQ(detect_java_path(nowhere()), (jvm() / "jdk-17.0.10" / bin_java()).string());

  fs::remove_all(jvm());
  put_java(jvm() / "java-1.8.0-openjdk" / bin_java());
  put_java(jvm() / "java-7-openjdk" / bin_java());  // the old "1." numbering counts by its second number
  EXPECT_EQ(detect_java_path(nowhere()), (jvm() / "java-1.8.0-openjdk" / bin_java()).string());
}

TEST_F(JavaDetection, EveryInstalledJavaListedOnceInSearchOrder) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  const Path home = dir.path() / "home";
  const Path home_java = put_java(home / bin_java());
  const Path jdk8 = put_java(jvm() / "java-8-openjdk" / bin_java());
  const Path jdk21 = put_java(jvm() / "jdk-21" / bin_java());
  fs::create_directories(dir.path() / "bin");
  fs::create_symlink(jdk8, dir.path() / bin_java());  // on PATH too: listed there only
  const std::string path = (dir.path() / "bin").string() + ":" + (home / "bin").string();
  EXPECT_EQ(installed_javas({.java_home = home.string(), .path = path, .jvm_dirs = {jvm()}}),
            (std::vector<std::string>{home_java.string(), jdk8.string(), jdk21.string()}));
}

TEST_F(JavaDetection, NothingFoundGivesTheNotFoundText) {
  EXPECT_EQ(detect_java_path(nowhere()), "没有找到java路径,请手动指定javaw.exe");
  const JavaSearch none{
      .java_home = "/nonexistent", .path = "/nonexistent:/also-not", .jvm_dirs = {dir.path() / "no-jvm"}};
  EXPECT_TRUE(installed_javas(none).empty());
  EXPECT_EQ(detect_java_path(none), java_not_found);
}

TEST(JarOpener, NamesTheJavawBeforeItsArguments) {
  const struct {
    std::string command, java;
  } cases[] = {
      {"\"C:\\Program Files\\Java\\jre1.8.0_391\\bin\\javaw.exe\" -jar \"%1\" %*",
       "C:\\Program Files\\Java\\jre1.8.0_391\\bin\\javaw.exe"},
      {"C:\\jdk\\bin\\javaw.exe -jar \"%1\"", "C:\\jdk\\bin\\javaw.exe"},
      {"\"C:\\Java\\bin\\java.exe\" -jar \"%1\"", ""},   // a console Java is not the one
      {"\"C:\\Java\\bin\\JAVAW.EXE\" -jar \"%1\"", ""},  // as the association writes it: small letters
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(java_of_jar_opener(c.command), c.java) << c.command;
}

TEST_F(JavaDetection, TheJarOpenerComesFirstAndRegisteredHomesAfterJavaHome) {
  const Path opener_java = put_java(dir.path() / "opener" / bin_java());
  const Path registered = put_java(dir.path() / "registered" / bin_java());
  const Path home_java = put_java(dir.path() / "home" / bin_java());
  JavaSearch search = nowhere();
  search.java_home = (dir.path() / "home").string();
  search.registered_homes = {dir.path() / "registered", "relative-home"};
  EXPECT_EQ(installed_javas(search), (std::vector<std::string>{home_java.string(), registered.string()}));
  // The opener is read only when it names a javaw.exe, as the Windows registry does.
  search.jar_opener = "\"" + opener_java.string() + "\" -jar \"%1\"";
  if (opener_java.filename() == "javaw.exe")
    EXPECT_EQ(installed_javas(search).front(), opener_java.string());
  else
    EXPECT_EQ(installed_javas(search).front(), home_java.string());
}
