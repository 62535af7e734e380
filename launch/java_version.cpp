#include "launch/java_version.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "base/path_text.h"
#include "launch/java_runtime.h"
#include "platform/file_io.h"
#include "platform/java_detection.h"
#include "platform/program_output.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

// A Java that prints nothing in this time is taken as unknown.
constexpr int version_answer_ms = 10000;

std::string real_path(const std::string& file) {
  std::error_code ec;
  fs::path resolved = fs::canonical(path_from_utf8(file), ec);
  return ec ? std::string() : utf8_of_path(resolved);
}

}  // namespace

int major_of_version_text(const std::string& text) {
  for (const char* key : {"JAVA_VERSION=\"", "version \""}) {
    const size_t at = text.find(key);
    if (at == std::string::npos) continue;
    const char* p = text.c_str() + at + std::string_view(key).size();
    char* end = nullptr;
    long major = std::strtol(p, &end, 10);
    if (end == p) return 0;
    if (major == 1 && *end == '.') major = std::strtol(end + 1, nullptr, 10);  // "1.8.0_392" is Java 8
    return major > 0 && major < 1000 ? int(major) : 0;
  }
  return 0;
}

int java_major_version(const std::string& java_path) {
  const std::string java = real_path(java_path);
  if (java.empty()) return 0;
  const fs::path home = path_from_utf8(java).parent_path().parent_path();
  if (auto release = read_file(home / "release")) return major_of_version_text(*release);
  return major_of_version_text(program_output({java, "-version"}, version_answer_ms, 65536));
}

std::optional<JavaOffer> java_for(int required) {
  std::optional<JavaOffer> best;
  std::vector<std::string> javas = installed_javas();
  for (std::string& java : downloaded_javas()) javas.push_back(std::move(java));
  for (const std::string& java : javas) {
    const int major = java_major_version(java);
    if (major >= required && (!best || major < best->major)) best = JavaOffer{java, major};
  }
  return best;
}

namespace {

std::string needs_text(int required, int found) {
  return "此游戏版本需要Java " + std::to_string(required) + "或更新的版本,当前设置的Java版本为" +
         std::to_string(found) + "。";
}

}  // namespace

std::string java_download_text(int required, int found) {
  const std::string name = "Java " + std::to_string(required);
  return needs_text(required, found) + "\r\n本机没有找到" + name + ",是否下载" + name + "?";
}

std::string java_too_old_text(int required, int found, const std::optional<JavaOffer>& offer) {
  std::string text = needs_text(required, found);
  if (!offer) return text + "\r\n请安装Java " + std::to_string(required) + "后在设置中选择它。";
  return text + "\r\n已找到Java " + std::to_string(offer->major) + ":" + offer->path + "\r\n是否改用它启动游戏?";
}

}  // namespace brisklet
