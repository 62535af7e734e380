#include "launch/version_java.h"

#include <filesystem>

#include "base/settings_store.h"
#include "launch/java_runtime.h"
#include "launch/java_version.h"
#include "launch/runtime_system.h"
#include "launch/version_profile.h"
#include "platform/system_name.h"

namespace brisklet {
namespace {

// Asks whether to download the runtime the version names, and installs it;
// true when the version is to start with it.
bool java_downloaded(int required, int found, const std::string& component, std::string& java_path,
                     const Addresses& addresses, const LaunchPrompts& prompts) {
  const std::string name = "Java " + std::to_string(required);
  if (!prompts.ask("下载" + name, java_download_text(required, found))) return false;
  const std::string java = install_runtime(component, addresses, prompts);
  if (java.empty()) {
    prompts.warn("警告", name + "下载失败");
    return false;
  }
  java_path = java;
  return true;
}

}  // namespace

bool java_fits(const Json& profile, std::string& java_path, const Addresses& addresses, const LaunchPrompts& prompts) {
  const Json& java_version = member(profile, "javaVersion");
  const Json& wanted = member(java_version, "majorVersion");
  if (!wanted.is_number_integer()) return true;
  const int required = wanted.get<int>();
  const int found = java_major_version(java_path);
  if (found == 0 || found >= required) return true;  // a Java we cannot read is given its chance
  const std::string component = text_member(java_version, "component");
  if (const std::string java = component.empty() ? "" : runtime_java(component); !java.empty()) {
    java_path = java;
    return true;
  }
  const std::optional<JavaOffer> offer = java_for(required);
  if (!offer && !component.empty() && !this_runtime_system().list_key.empty())
    return java_downloaded(required, found, component, java_path, addresses, prompts);
  const std::string text = java_too_old_text(required, found, offer);
  if (!offer) {
    prompts.warn("警告", text);
    return false;
  }
  if (!prompts.ask("警告", text)) return false;
  settings::write(settings::java_path, offer->path);
  java_path = offer->path;
  return true;
}

std::string java_for_version(const std::string& version_name, const Addresses& addresses,
                             const LaunchPrompts& prompts) {
  std::string java = settings::read(settings::java_path);
  std::error_code ec;
  if (java.empty() || !std::filesystem::is_regular_file(java, ec)) return "";
  const std::optional<Json> profile = load_profile(version_name);
  if (profile && !java_fits(*profile, java, addresses, prompts)) return "";
  return java;
}

}  // namespace brisklet
