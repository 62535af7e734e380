// The order of Java detection, the same on every system; each system says
// where its places are and what runs (java_places.h).
#include "platform/java_detection.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/java_places.h"
#include "platform/path_text.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

// Relative places would make the answer depend on the current directory.
std::string from_home(const Path& home) { return home.is_absolute() ? java_of_home(home) : ""; }

void add_from_path(const std::string& path, std::vector<std::string>& found) {
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find(path_list_separator, start), path.size());
    const Path folder = path_of_text(path.substr(start, end - start));
    start = end + 1;
    // An empty entry means the current directory: relative, like any other.
    if (!folder.is_absolute()) continue;
    const Path java = folder / java_program_name;
    std::error_code ec;
    if (is_runnable(java)) found.push_back(text_of_path(fs::canonical(java, ec)));
  }
}

// The version a folder name carries: "java-17-openjdk" 17, "jdk-21.0.2" 21.0.2,
// "java-1.8.0-openjdk" 8.0 (the old "1." numbering); none when it has no digit.
std::vector<int> version_in_name(const std::string& name) {
  std::vector<int> parts;
  size_t i = std::find_if(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }) - name.begin();
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
    int number = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
      number = std::min(number * 10 + (name[i] - '0'), 1000000);
    parts.push_back(number);
    if (i + 1 < name.size() && name[i] == '.') ++i;
  }
  if (parts.size() > 1 && parts.front() == 1) parts.erase(parts.begin());
  return parts;
}

void add_from_jvm_dir(const Path& jvm_dir, std::vector<std::string>& found) {
  struct Candidate {
    std::vector<int> version;
    std::string name, java;
  };
  std::vector<Candidate> candidates;
  std::error_code ec;
  for (fs::directory_iterator it(jvm_dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = text_of_path(it->path().filename());
    if (std::string java = java_of_home(it->path()); !java.empty())
      candidates.push_back({version_in_name(name), name, java});
  }
  auto higher = [](const Candidate& a, const Candidate& b) {
    return a.version != b.version ? a.version > b.version : a.name < b.name;
  };
  std::sort(candidates.begin(), candidates.end(), higher);
  for (Candidate& c : candidates) found.push_back(std::move(c.java));
}

}  // namespace

std::string java_of_home(const Path& home) {
  const Path java = home / "bin" / java_program_name;
  return is_runnable(java) ? text_of_path(java) : "";
}

std::string java_of_jar_opener(const std::string& command) {
  const std::string_view program = "javaw.exe";
  const size_t at = command.find(program);
  if (at == std::string::npos) return "";
  std::string java = command.substr(0, at + program.size());
  java.erase(std::remove(java.begin(), java.end(), '"'), java.end());
  return java;
}

std::vector<std::string> installed_javas(const JavaSearch& search) {
  std::vector<std::string> found;
  if (const Path opener = path_of_text(java_of_jar_opener(search.jar_opener));
      opener.is_absolute() && is_runnable(opener))
    found.push_back(text_of_path(opener));
  if (std::string java = from_home(path_of_text(search.java_home)); !java.empty()) found.push_back(java);
  for (const Path& home : search.registered_homes)
    if (std::string java = from_home(home); !java.empty()) found.push_back(java);
  add_from_path(search.path, found);
  for (const Path& jvm_dir : search.jvm_dirs) add_from_jvm_dir(jvm_dir, found);
  // The same Java reached by two ways counts once, where it was first found.
  std::set<std::string> seen;
  std::vector<std::string> each_once;
  for (std::string& java : found) {
    std::error_code ec;
    const Path real = fs::canonical(path_of_text(java), ec);
    if (seen.insert(ec ? java : text_of_path(real)).second) each_once.push_back(std::move(java));
  }
  return each_once;
}

std::string detect_java_path(const JavaSearch& search) {
  std::vector<std::string> javas = installed_javas(search);
  return javas.empty() ? std::string(java_not_found) : javas.front();
}

}  // namespace brisklet
