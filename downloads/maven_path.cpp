#include "downloads/maven_path.h"

#include <algorithm>

namespace brisklet {

std::vector<std::string> maven_parts(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = name.find(':', start)) != std::string::npos; start = end + 1)
    parts.push_back(name.substr(start, end - start));
  parts.push_back(name.substr(start));
  return parts;
}

std::string maven_path(const std::string& name) {
  const size_t at = name.find('@');
  const std::string extension = at == std::string::npos ? "jar" : name.substr(at + 1);
  const std::vector<std::string> parts = maven_parts(name.substr(0, at));
  if (parts.size() < 3 || extension.empty()) return {};
  std::string group = parts[0];
  std::replace(group.begin(), group.end(), '.', '/');
  std::string file = parts[1] + "-" + parts[2];
  for (size_t i = 3; i < parts.size(); ++i) file += "-" + parts[i];
  return group + "/" + parts[1] + "/" + parts[2] + "/" + file + "." + extension;
}

}  // namespace brisklet
