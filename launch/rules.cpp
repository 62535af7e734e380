#include "launch/rules.h"

#include "base/json_members.h"
#include "launch/version_pattern.h"
#include "platform/system_name.h"

namespace brisklet {
namespace {

std::string vendor_arch(const std::string& machine) {
  if (machine == "x86_64" || machine == "amd64") return "x86_64";
  if (machine == "aarch64" || machine == "arm64") return "arm64";
  if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return "x86";
  return machine;
}

bool os_matches(const Json& os, const Platform& platform) {
  if (!os.is_object()) return false;
  const std::string name = text_member(os, "name"), arch = text_member(os, "arch");
  const std::string version = text_member(os, "version");
  return (name.empty() || name == platform.os_name) && (arch.empty() || arch == platform.arch) &&
         (version.empty() || version_pattern_matches(version, platform.os_version));
}

bool feature_value(const std::string& feature, const Features& features) {
  if (feature == "has_custom_resolution") return features.has_custom_resolution;
  return false;
}

bool features_match(const Json& wanted, const Features& features) {
  if (!wanted.is_object()) return false;
  for (const auto& [feature, value] : wanted.items())
    if (!value.is_boolean() || value.get<bool>() != feature_value(feature, features)) return false;
  return true;
}

bool rule_matches(const Json& rule, const Platform& platform, const Features& features) {
  if (auto os = rule.find("os"); os != rule.end() && !os_matches(*os, platform)) return false;
  if (auto wanted = rule.find("features"); wanted != rule.end() && !features_match(*wanted, features)) return false;
  return true;
}

}  // namespace

Platform this_platform() {
  const SystemName name = system_name();
  Platform p;
  p.os_name = game_os_name();
  if (!name.machine.empty()) {
    p.arch = vendor_arch(name.machine);
    p.os_version = name.release;
  }
  return p;
}

bool rules_allow(const Json& rules, const Platform& platform, const Features& features) {
  if (rules.is_null() || (rules.is_array() && rules.empty())) return true;
  if (!rules.is_array()) return false;  // conditions we cannot read are not met
  bool allowed = false;
  for (const Json& rule : rules) {
    if (!rule.is_object() || !rule_matches(rule, platform, features)) continue;
    allowed = text_member(rule, "action") == "allow";
  }
  return allowed;
}

}  // namespace brisklet
