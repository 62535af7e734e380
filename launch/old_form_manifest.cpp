#include "launch/old_form_manifest.h"

#include <algorithm>
#include <filesystem>

#include "base/dir_layout.h"
#include "base/document_limit.h"
#include "base/name_safety.h"
#include "platform/file_io.h"
#include "base/json_doc.h"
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

std::vector<std::string> digests_of(const JsonDoc& doc, const std::string& library) {
  std::vector<std::string> digests;
  std::string vendor = doc.get_text(library + ".downloads.artifact.sha1");
  if (!vendor.empty()) digests.push_back(vendor);
  const int n = doc.length(library + ".checksums");
  for (int i = 0; i < n; ++i) {
    std::string forge = doc.get_element_text(i, library + ".checksums");
    if (!forge.empty()) digests.push_back(forge);
  }
  return digests;
}

// The jar's size, when the manifest gives a plausible one.
int64_t size_of(const JsonDoc& doc, const std::string& library) {
  const double size = doc.get_number(library + ".downloads.artifact.size");
  return size > 0 && size < 1e15 ? int64_t(size) : 0;
}

}  // namespace

std::string library_path(const std::string& name) {
  NameParts p = split_name(name);
  return replaced(p.group, '.', '/') + "/" + replaced(p.rest, ':', '/') + "/" + replaced(p.rest, ':', '-') + ".jar";
}

ManifestReading read_manifest(const std::string& name, const Addresses& addresses) {
  JsonDoc doc;
  doc.parse(read_document_file(version_manifest(name)).value_or(""));
  return read_manifest_doc(doc, name, addresses);
}

ManifestReading read_manifest_doc(const JsonDoc& doc, const std::string& jar, const Addresses& addresses) {
  ManifestReading reading;
  std::vector<LibraryRef> libraries;
  std::vector<FileCheck> checks;
  const int n = doc.length("libraries");
  for (int i = 0; i < n; ++i) {
    const std::string library = "libraries[" + std::to_string(i) + "]";
    const std::string library_name = doc.get_text(library + ".name");
    NameParts parts = split_name(library_name);
    if (left_out(parts)) continue;
    std::string path = library_path(library_name);
    if (parts.group.empty()) path.erase(0, 1);  // no group: the path starts below the folder itself
    if (!stays_below_folder(path)) continue;
    const std::string url = doc.get_text(library + ".url");
    LibraryRef ref{path, url.empty() ? addresses.libraries + "/" : url, digests_of(doc, library),
                   size_of(doc, library)};
    const Path absolute = libraries_dir() / path;
    // A short or empty jar left by a cut transfer counts as missing.
    checks.push_back({absolute, ref.size > 0 ? ref.size : -1, ref.sha1s});
    libraries.push_back(std::move(ref));
    reading.info.class_path += absolute.string() + ":";
  }
  const std::vector<bool> in_place = files_in_place(checks, version_digest_stamps(jar));
  for (size_t i = 0; i < libraries.size(); ++i)
    if (!in_place[i]) reading.missing.push_back(libraries[i]);
  reading.info.class_path += version_jar(jar).string();
  reading.info.main_class = doc.get_text("mainClass");
  reading.info.arguments_template = doc.get_text("minecraftArguments");
  return reading;
}

}  // namespace brisklet
