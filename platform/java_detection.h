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

// This system's name for the program in a Java home's bin folder that
// starts the game: "java" on Linux, "javaw.exe" (no console) on Windows.
extern const char* const java_program_name;

// Where detection looks: this system's, or a test's.
struct JavaSearch {
  std::string java_home{};               // $JAVA_HOME
  std::string path{};                    // $PATH
  std::vector<Path> jvm_dirs{};          // folders holding one folder per installed Java
  std::string jar_opener{};              // the open command of the .jar file type (Windows' registry)
  std::vector<Path> registered_homes{};  // the Java homes the system's registry names
};

// The runnable Java program of a Java home, or empty when it has none.
std::string java_of_home(const Path& home);

// The Java program that the open command of the .jar file type names: the
// text up to and including the first "javaw.exe" (as written, in small
// letters), its quotes removed; empty when it names none.
std::string java_of_jar_opener(const std::string& command);

// The places of this process: its environment, and on Linux /usr/lib/jvm;
// on Windows also the registry (the .jar association; the JavaSoft, Eclipse
// Adoptium and Microsoft keys) and the usual install folders.
JavaSearch java_search_of_this_system();

// Every runnable Java program (an executable regular file), each once, in
// this order: the .jar opener's; $JAVA_HOME's; each registered home's;
// each on $PATH, its links resolved to the real file; those of each of the
// jvm_dirs, the highest Java version first.
std::vector<std::string> installed_javas(const JavaSearch& search = java_search_of_this_system());

// The first of the installed Javas, else the not-found text.
std::string detect_java_path(const JavaSearch& search = java_search_of_this_system());

}  // namespace brisklet
