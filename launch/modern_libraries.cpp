/*
 * Turns the libraries of a merged manifest into two lists: the jars for the class path and the
 * archives whose natives are extracted. Each entry must first pass its rules; its file then comes
 * from its downloads record or, failing that, from its Maven coordinates and a repository. Both
 * lists keep the manifest's order and hold a target path once, so the first entry that names a
 * file wins.
 */
#include "launch/modern_libraries.h"

#include <set>

#include "base/ascii_case.h"
#include "base/name_safety.h"
#include "base/path_text.h"
#include "downloads/maven_path.h"
#include "downloads/sha1_digest.h"
#include "base/json_members.h"
#include "launch/placeholder_fill.h"

namespace brisklet {
namespace {

// A `downloads` entry ({path, url, sha1, size}) as a file below .minecraft.
std::optional<BatchItem> download_entry(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const std::string path = text_member(entry, "path");
  // The path comes from the manifest, so one that would leave the libraries folder is refused and
  // the entry gives no file.
  if (!stays_below_folder(path)) return std::nullopt;
  return required_file(libraries_dir() / path_from_utf8(path), text_member(entry, "url"), text_member(entry, "sha1"),
                       size_member(entry));
}

// A library named only by its coordinates, from its repository. The digest
// and size are those the library entry gives for its own file, if any (the
// mod loaders' profiles give them beside the name).
std::optional<BatchItem> repository_entry(const Json& library, const std::string& name, const Addresses& addresses,
                                          const std::string& sha1 = "", int64_t size = -1) {
  const std::string path = maven_path(name);
  if (!stays_below_folder(path)) return std::nullopt;
  std::string base = text_member(library, "url");
  // A library without its own repository uses the configured one. The path is appended as plain
  // text, so the base must end in a slash, which the next line adds when a manifest's url lacks
  // it.
  if (base.empty()) base = addresses.libraries + "/";
  if (base.back() != '/') base += '/';
  return required_file(libraries_dir() / path_from_utf8(path), base + path, sha1, size);
}

std::string own_sha1(const Json& library) {
  const std::string sha1 = text_member(library, "sha1");
  // A value that is not a SHA-1 in hex counts as no digest, the same as a library that gives none.
  return is_sha1_hex(sha1) ? ascii_lower(sha1) : "";
}

std::string with_classifier(const std::string& name, const std::string& classifier) {
  const std::vector<std::string> parts = maven_parts(name);
  // Parts after the third are replaced: a:b:1 and a:b:1:old with classifier natives-linux both
  // give a:b:1:natives-linux. A name of fewer than three parts gives empty text.
  return parts.size() < 3 ? std::string() : parts[0] + ":" + parts[1] + ":" + parts[2] + ":" + classifier;
}

std::vector<std::string> exclusions(const Json& library) {
  std::vector<std::string> out;
  auto extract = library.find("extract");
  if (extract == library.end() || !extract->is_object()) return out;
  auto exclude = extract->find("exclude");
  if (exclude == extract->end() || !exclude->is_array()) return out;
  for (const Json& prefix : *exclude)
    if (prefix.is_string()) out.push_back(prefix.get<std::string>());
  return out;
}

bool names_natives(const std::string& name) {
  const std::vector<std::string> parts = maven_parts(name);
  // rfind with position 0 tests only the start of the text, so a:b:1:natives-linux matches and
  // a:b:1:my-natives-linux does not.
  return parts.size() >= 4 && parts[3].rfind("natives-", 0) == 0;
}

// The archive the `natives` map names for this system, or nothing.
std::optional<BatchItem> native_classifier(const Json& library, const std::string& name, const Platform& platform,
                                           const Addresses& addresses) {
  const std::string classifier_template = text_member(member(library, "natives"), platform.os_name.c_str());
  if (classifier_template.empty()) return std::nullopt;
  // Every arch other than x86 counts as 64, so a template natives-windows-${arch} becomes
  // natives-windows-32 on x86 and natives-windows-64 elsewhere.
  const std::string bits = platform.arch == "x86" ? "32" : "64";
  const std::string classifier = fill_placeholders_once(classifier_template, {{"arch", bits}});
  const Json& downloads = member(library, "downloads");
  // Once the library has a classifiers map, that map alone decides; the repository is not tried
  // for an archive it does not list.
  if (member(downloads, "classifiers").is_object())
    return download_entry(member(member(downloads, "classifiers"), classifier.c_str()));
  return repository_entry(library, with_classifier(name, classifier), addresses);
}

}  // namespace

LibraryPlan plan_libraries(const Json& profile, const Platform& platform, const Addresses& addresses) {
  LibraryPlan plan;
  const Json& libraries = member(profile, "libraries");
  if (!libraries.is_array()) return plan;
  // Two sets, because one file may rightly be in both lists, but only once in each.
  std::set<std::string> on_class_path, extracted;
  for (const Json& library : libraries) {
    if (!library.is_object() || !rules_allow(member(library, "rules"), platform, Features{})) continue;
    const std::string name = text_member(library, "name");
    const Json& downloads = member(library, "downloads");
    std::optional<BatchItem> artifact;
    // An artifact record that is present but refused does not fall back to the repository. A
    // library with a natives map and no artifact adds nothing to the class path, only its native
    // archive.
    if (!member(downloads, "artifact").is_null())
      artifact = download_entry(member(downloads, "artifact"));
    else if (!library.contains("natives"))
      artifact = repository_entry(library, name, addresses, own_sha1(library), size_member(library));
    if (artifact && on_class_path.insert(utf8_of_path(artifact->target)).second) {
      plan.class_path.push_back(*artifact);
      // Natives can also come as an ordinary library whose classifier starts with natives-; such a
      // jar is put on the class path and extracted as well.
      if (names_natives(name) && extracted.insert(utf8_of_path(artifact->target)).second)
        plan.natives.push_back({*artifact, exclusions(library)});
    }
    // The natives map is looked at whether or not an artifact was found, so one library can supply
    // both a jar and an archive. The shared set keeps an archive already added above from being
    // extracted twice.
    auto native = native_classifier(library, name, platform, addresses);
    if (native && extracted.insert(utf8_of_path(native->target)).second)
      plan.natives.push_back({*native, exclusions(library)});
  }
  return plan;
}

}  // namespace brisklet
