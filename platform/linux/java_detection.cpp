#include "platform/java_detection.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

namespace brisklet {
namespace {

namespace fs = std::filesystem;

bool is_runnable(const Path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Relative places would make the answer depend on the current directory.
std::string from_java_home(const std::string& java_home) {
  if (java_home.empty() || java_home.front() != '/') return "";
  return java_of_home(java_home);
}

void add_from_path(const std::string& path, std::vector<std::string>& found) {
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, end - start);
    start = end + 1;
    // An empty entry means the current directory: relative, like any other.
    if (folder.empty() || folder.front() != '/') continue;
    const Path java = Path(folder) / "java";
    std::error_code ec;
    if (is_runnable(java)) found.push_back(fs::canonical(java, ec).string());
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
    const std::string name = it->path().filename().string();
    if (std::string java = java_of_home(jvm_dir / name); !java.empty())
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
  const Path java = home / "bin" / "java";
  return is_runnable(java) ? java.string() : "";
}

JavaSearch java_search_of_this_system() { return {environment("JAVA_HOME"), environment("PATH"), "/usr/lib/jvm"}; }

std::vector<std::string> installed_javas(const JavaSearch& search) {
  std::vector<std::string> found;
  if (std::string java = from_java_home(search.java_home); !java.empty()) found.push_back(java);
  add_from_path(search.path, found);
  add_from_jvm_dir(search.jvm_dir, found);
  // The same Java reached by two ways counts once, where it was first found.
  std::set<std::string> seen;
  std::vector<std::string> each_once;
  for (std::string& java : found) {
    std::error_code ec;
    const Path real = fs::canonical(java, ec);
    if (seen.insert(ec ? java : real.string()).second) each_once.push_back(std::move(java));
  }
  return each_once;
}

std::string detect_java_path(const JavaSearch& search) {
  std::vector<std::string> javas = installed_javas(search);
  return javas.empty() ? std::string(java_not_found) : javas.front();
}

}  // namespace brisklet
