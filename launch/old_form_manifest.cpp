#include "launch/old_form_manifest.h"

#include <algorithm>
#include <filesystem>

#include "base/dir_layout.h"
#include "base/document_limit.h"
#include "base/name_safety.h"
#include "base/path_text.h"
#include "platform/file_io.h"
#include "platform/system_name.h"
#include "base/json_doc.h"
#include "base/json_members.h"
#include "launch/verified_files.h"

namespace brisklet {
namespace {

std::string replaced(std::string s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

struct NameParts {
  std::string group, rest;
};

NameParts split_name(const std::string& name) {
  size_t colon = name.find(':');
  if (colon == std::string::npos) return {"", name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

bool left_out(const NameParts& p) {
  for (const char* word : {"debug", "platform"})
    if (p.group.find(word) != std::string::npos || p.rest.find(word) != std::string::npos) return true;
  return false;
}

std::vector<std::string> digests_of(const Json& library) {
  std::vector<std::string> digests;
  const std::string vendor = text_member(member(member(library, "downloads"), "artifact"), "sha1");
  if (!vendor.empty()) digests.push_back(vendor);
  const Json& checksums = member(library, "checksums");
  if (checksums.is_array())
    for (const Json& forge : checksums)
      if (forge.is_string() && !forge.get<std::string>().empty()) digests.push_back(forge.get<std::string>());
  return digests;
}

// The jar's size, when the manifest gives a plausible one.
int64_t size_of(const Json& library) {
  const int64_t size = size_member(member(member(library, "downloads"), "artifact"));
  return size > 0 && size < int64_t(1e15) ? size : -1;
}

}  // namespace

std::string library_path(const std::string& name) {
  NameParts p = split_name(name);
  return replaced(p.group, '.', '/') + "/" + replaced(p.rest, ':', '/') + "/" + replaced(p.rest, ':', '-') + ".jar";
}

ManifestReading read_manifest(const std::string& name, const Addresses& addresses) {
  JsonDoc doc;
  doc.parse(read_document_file(version_manifest(name)).value_or(""));
  return read_manifest_json(doc.root(), name, addresses);
}

ManifestReading read_manifest_json(const Json& manifest, const std::string& jar, const Addresses& addresses) {
  ManifestReading reading;
  std::vector<BatchItem> libraries;
  std::vector<FileCheck> checks;
  const Json& listed = member(manifest, "libraries");
  for (const Json& library : listed.is_array() ? listed : Json::array()) {
    const std::string library_name = text_member(library, "name");
    NameParts parts = split_name(library_name);
    if (left_out(parts)) continue;
    std::string path = library_path(library_name);
    if (parts.group.empty()) path.erase(0, 1);  // no group: the path starts below the folder itself
    if (!stays_below_folder(path)) continue;
    path = replaced(path, '\\', '/');
    const std::string url = text_member(library, "url");
    BatchItem item{path, replaced((url.empty() ? addresses.libraries + "/" : url) + path, '\\', '/'),
                   libraries_dir() / path_from_utf8(path), digests_of(library), size_of(library)};
    // A short or empty jar left by a cut transfer counts as missing.
    checks.push_back({item.target, item.size, item.sha1s});
    reading.info.class_path += utf8_of_path(item.target) + class_path_separator();
    libraries.push_back(std::move(item));
  }
  const std::vector<bool> in_place = files_in_place(checks, version_digest_stamps(jar));
  for (size_t i = 0; i < libraries.size(); ++i)
    if (!in_place[i]) reading.missing.push_back(libraries[i]);
  reading.info.class_path += utf8_of_path(version_jar(jar));
  reading.info.main_class = text_member(manifest, "mainClass");
  reading.info.arguments_template = text_member(manifest, "minecraftArguments");
  return reading;
}

}  // namespace brisklet
