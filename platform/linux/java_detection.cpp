#include "platform/java_detection.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/java_places.h"

namespace brisklet {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

const char* const java_program_name = "java";
const char path_list_separator = ':';

bool is_runnable(const Path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

JavaSearch java_search_of_this_system() {
  return {.java_home = environment("JAVA_HOME"), .path = environment("PATH"), .jvm_dirs = {"/usr/lib/jvm"}};
}

}  // namespace brisklet
