#include "updates/loader_versions.h"

#include "base/json_doc.h"
#include "downloads/sourced_document.h"
#include "downloads/url_parts.h"
#include "updates/maven_loaders.h"
#include "updates/maven_metadata.h"

namespace brisklet {
namespace {

// What differs between the loaders that publish ready profiles.
struct MetaServer {
  const char* label;
  std::string Addresses::*base;
  const char* versions_path;  // below the base
  const char* id_prefix;      // of the profiles' own ids
};

MetaServer meta_server(LoaderKind kind) {
  if (kind == LoaderKind::quilt) return {"Quilt", &Addresses::quilt_meta, "/v3/versions", "quilt-loader-"};
  return {"Fabric", &Addresses::fabric_meta, "/v2/versions", "fabric-loader-"};
}

std::string versions_url(LoaderKind kind, const Addresses& addresses) {
  const MetaServer server = meta_server(kind);
  return addresses.*server.base + server.versions_path;
}

// Each element of the root array, its version and stable flag found below `at`.
std::optional<std::vector<ListedVersion>> parse_list(std::string_view body, const std::string& at) {
  JsonDoc doc;
  if (!doc.parse(body) || !doc.root().is_array()) return std::nullopt;
  std::vector<ListedVersion> versions;
  for (int k = 0; k < doc.length(); ++k) {
    const std::string entry = "[" + std::to_string(k) + "]" + at;
    ListedVersion listed{doc.get_text(entry + ".version"), false};
    if (listed.version.empty()) continue;
    const std::string stable = doc.get_text(entry + ".stable", true);
    listed.stable = stable.empty() ? listed.version.find('-') == std::string::npos : stable == "true";
    versions.push_back(std::move(listed));
  }
  return versions;
}

// Where a loader with installers keeps them in its maven repository.
struct InstallerArtifact {
  std::string Addresses::*maven;
  const char* path;  // of the artifact below the repository
  const char* name;
};

InstallerArtifact installer_artifact(LoaderKind kind) {
  if (kind == LoaderKind::neoforge) return {&Addresses::neoforge_maven, "/net/neoforged/neoforge", "neoforge"};
  return {&Addresses::forge_maven, "/net/minecraftforge/forge", "forge"};
}

// The maven versions of the installer artifact, and Forge's recommended ones
// (a Forge list without them still lists, marking none).
struct MavenLists {
  std::vector<std::string> versions;
  std::map<std::string, std::string> recommended;
};

std::optional<MavenLists> load_maven_lists(LoaderKind kind, const Addresses& addresses) {
  MavenLists lists;
  bool found = false;
  fetch_document(maven_metadata_url(kind, addresses), Vouched::by_source_only, addresses, [&](const std::string& body) {
    std::optional<std::vector<std::string>> versions = parse_maven_versions(body);
    if (versions) lists.versions = std::move(*versions);
    return found = versions.has_value();
  });
  if (!found) return std::nullopt;
  if (kind == LoaderKind::forge)
    fetch_document(promotions_url(addresses), Vouched::by_source_only, addresses, [&](const std::string& body) {
      lists.recommended = parse_recommended(body);
      return !lists.recommended.empty();
    });
  return lists;
}

std::optional<std::vector<ListedVersion>> load_list(const std::string& url, const Addresses& addresses, bool loaders) {
  std::optional<std::vector<ListedVersion>> versions;
  fetch_document(url, Vouched::by_source_only, addresses, [&](const std::string& body) {
    versions = loaders ? parse_loader_versions(body) : parse_game_versions(body);
    return versions.has_value();
  });
  return versions;
}

}  // namespace

const char* loader_label(LoaderKind kind) {
  if (kind == LoaderKind::forge) return "Forge";
  if (kind == LoaderKind::neoforge) return "NeoForge";
  return meta_server(kind).label;
}

bool installs_from_installer(LoaderKind kind) { return kind == LoaderKind::forge || kind == LoaderKind::neoforge; }

std::string listed_text(const ListedVersion& version) {
  return version.stable ? version.version + "  (稳定版)" : version.version;
}

std::optional<std::vector<ListedVersion>> parse_game_versions(std::string_view body) { return parse_list(body, ""); }

std::optional<std::vector<ListedVersion>> parse_loader_versions(std::string_view body) {
  return parse_list(body, ".loader");
}

std::string game_versions_url(LoaderKind kind, const Addresses& addresses) {
  return versions_url(kind, addresses) + "/game";
}

std::string loader_versions_url(LoaderKind kind, const std::string& game_version, const Addresses& addresses) {
  return versions_url(kind, addresses) + "/loader/" + url_path_segment(game_version);
}

std::string loader_profile_url(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                               const Addresses& addresses) {
  return loader_versions_url(kind, game_version, addresses) + "/" + url_path_segment(loader_version) + "/profile/json";
}

std::string maven_metadata_url(LoaderKind kind, const Addresses& addresses) {
  const InstallerArtifact artifact = installer_artifact(kind);
  return addresses.*artifact.maven + artifact.path + "/maven-metadata.xml";
}

std::string promotions_url(const Addresses& addresses) {
  return addresses.forge_files + "/net/minecraftforge/forge/promotions_slim.json";
}

std::string installer_url(LoaderKind kind, const std::string& game_version, const std::string& loader_version,
                          const Addresses& addresses) {
  const InstallerArtifact artifact = installer_artifact(kind);
  const std::string version = maven_version(kind, game_version, loader_version);
  return addresses.*artifact.maven + artifact.path + "/" + url_path_segment(version) + "/" + artifact.name + "-" +
         url_path_segment(version) + "-installer.jar";
}

std::optional<std::vector<ListedVersion>> load_game_versions(LoaderKind kind, const Addresses& addresses) {
  if (!installs_from_installer(kind)) return load_list(game_versions_url(kind, addresses), addresses, false);
  const std::optional<MavenLists> lists = load_maven_lists(kind, addresses);
  if (!lists) return std::nullopt;
  return maven_game_versions(kind, lists->versions, lists->recommended);
}

std::optional<std::vector<ListedVersion>> load_loader_versions(LoaderKind kind, const std::string& game_version,
                                                               const Addresses& addresses) {
  if (!installs_from_installer(kind))
    return load_list(loader_versions_url(kind, game_version, addresses), addresses, true);
  const std::optional<MavenLists> lists = load_maven_lists(kind, addresses);
  if (!lists) return std::nullopt;
  return maven_loader_versions(kind, lists->versions, game_version, lists->recommended);
}

std::string default_version_name(LoaderKind kind, const std::string& game_version, const std::string& loader_version) {
  if (kind == LoaderKind::forge) return game_version + "-forge-" + loader_version;
  if (kind == LoaderKind::neoforge) return "neoforge-" + loader_version;
  return meta_server(kind).id_prefix + loader_version + "-" + game_version;
}

}  // namespace brisklet
