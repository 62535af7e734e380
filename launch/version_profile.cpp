#include "launch/version_profile.h"

#include <set>

#include "base/dir_layout.h"
#include "base/document_limit.h"
#include "base/json_doc.h"
#include "base/json_members.h"
#include "base/name_safety.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

constexpr int max_chain = 8;

// group:artifact:version[:classifier] → group:artifact[:classifier]
std::string library_key(const Json& library) {
  const std::string text = text_member(library, "name");
  if (text.empty()) return {};
  std::string key;
  size_t start = 0;
  for (int part = 0; start <= text.size(); ++part) {
    size_t end = text.find(':', start);
    if (part != 2) key += (key.empty() ? "" : ":") + text.substr(start, end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return key;
}

// A manifest may list one artifact twice under different rules (one version
// for one system, another for the rest), so only the parent's entries are
// weighed against the child's.
Json merged_libraries(const Json& child, const Json& parent) {
  Json out = child.is_array() ? child : Json::array();
  std::set<std::string> child_keys;
  for (const Json& library : out) child_keys.insert(library_key(library));
  if (parent.is_array())
    for (const Json& library : parent)
      if (!child_keys.count(library_key(library)) || library_key(library).empty()) out.push_back(library);
  return out;
}

Json merged_arguments(const Json& child, const Json& parent) {
  Json out = parent.is_object() ? parent : Json::object();
  if (!child.is_object()) return out;
  for (const auto& [kind, list] : child.items()) {
    Json& target = out[kind];
    if (!target.is_array() || !list.is_array()) {
      target = list;
      continue;
    }
    for (const Json& argument : list) target.push_back(argument);
  }
  return out;
}

// `problem`, when given, receives why the file could not be read.
std::optional<Json> read_profile(const std::string& name, ReadProblem* problem = nullptr) {
  if (!is_plain_name(name)) return std::nullopt;
  auto text = read_document_file(version_manifest(name), problem);
  if (!text) return std::nullopt;
  JsonDoc doc;
  if (!doc.parse(*text) || !doc.root().is_object()) return std::nullopt;
  return doc.root();
}

// The parent is resolved first, so a jar it inherits reaches the child.
std::optional<Json> load_chain(const std::string& name, std::set<std::string>& seen) {
  if (seen.size() == max_chain || !seen.insert(name).second) return std::nullopt;
  std::optional<Json> profile = read_profile(name);
  if (!profile || !profile->contains("inheritsFrom")) return profile;
  if (!member(*profile, "inheritsFrom").is_string()) return std::nullopt;
  const std::string parent_name = text_member(*profile, "inheritsFrom");
  std::optional<Json> parent = load_chain(parent_name, seen);
  if (!parent) return std::nullopt;
  return merge_profiles(*profile, *parent, parent_name);
}

}  // namespace

std::string missing_parent(const std::string& name) {
  std::optional<Json> profile = read_profile(name);
  const std::string parent = profile ? text_member(*profile, "inheritsFrom") : "";
  std::error_code ec;
  if (!is_plain_name(parent) || std::filesystem::is_regular_file(version_manifest(parent), ec)) return {};
  return parent;
}

std::string oversized_manifest(const std::string& name) {
  std::string at = name;
  for (int step = 0; step < max_chain && !at.empty(); ++step) {
    ReadProblem problem = ReadProblem::none;
    std::optional<Json> profile = read_profile(at, &problem);
    if (problem == ReadProblem::too_large) return at;
    if (!profile) return {};
    at = text_member(*profile, "inheritsFrom");
  }
  return {};
}

Json merge_profiles(const Json& child, const Json& parent, const std::string& parent_name) {
  Json out = parent.is_object() ? parent : Json::object();
  if (child.is_object())
    for (const auto& [key, value] : child.items()) {
      if (key == "libraries")
        out[key] = merged_libraries(value, member(parent, "libraries"));
      else if (key == "arguments")
        out[key] = merged_arguments(value, member(parent, "arguments"));
      else if (key != "inheritsFrom")
        out[key] = value;
    }
  // A jar member that is no name is no jar: the next one down the chain holds.
  if (!member(child, "jar").is_string())
    out["jar"] = member(parent, "jar").is_string() ? member(parent, "jar") : Json(parent_name);
  out.erase("inheritsFrom");
  return out;
}

std::optional<Json> load_profile(const std::string& name) {
  std::set<std::string> seen;
  return load_chain(name, seen);
}

}  // namespace brisklet
