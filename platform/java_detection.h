#pragma once
// Finding the Java executables installed here, and the one that starts the
// game by default.
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_directory.h"

namespace brisklet {

// The result of a detection that found nothing; the first-run window also
// refuses it as a Java path.
inline constexpr std::string_view java_not_found = "没有找到java路径,请手动指定javaw.exe";

// Where detection looks: this system's, or a test's.
struct JavaSearch {
  std::string java_home;  // $JAVA_HOME
  std::string path;       // $PATH
  Path jvm_dir;           // the folder holding one folder per installed Java
};

// The runnable java of a Java home (its bin/java), or empty when it has none.
std::string java_of_home(const Path& home);

// The places of this process: its environment and /usr/lib/jvm.
JavaSearch java_search_of_this_system();

// Every runnable java (an executable regular file), each once, in this order:
// $JAVA_HOME/bin/java; each java on $PATH, its links resolved to the real
// file; {jvm_dir}/*/bin/java, the highest Java version first.
std::vector<std::string> installed_javas(const JavaSearch& search = java_search_of_this_system());

// The first of the installed Javas, else the not-found text.
std::string detect_java_path(const JavaSearch& search = java_search_of_this_system());

}  // namespace brisklet
