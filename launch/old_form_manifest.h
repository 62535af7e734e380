#pragma once
// A version's manifest read into what the game start needs: the class path,
// the main class, the argument template, and the libraries still missing.
#include <cstdint>
#include <string>
#include <vector>

#include "base/addresses.h"
#include "downloads/batch_engine.h"
#include "base/json_members.h"

namespace brisklet {

struct ManifestLaunchInfo {
  std::string class_path;  // absolute paths joined by the system's separator, the version jar last
  std::string main_class;
  std::string arguments_template;
};

struct ManifestReading {
  ManifestLaunchInfo info;
  std::vector<BatchItem> missing;  // in manifest order: absent, short, or not matching a digest it gives;
                                   // named by their path below .minecraft/libraries
};

// group:artifact:version → group/with/slashes/artifact/version/artifact-version.jar
std::string library_path(const std::string& name);

// Reads the manifest of version `name`. Libraries whose group or rest holds
// "debug" or "platform" are left out, and so is a name whose path would
// leave the libraries folder. A missing or broken manifest reads as empty.
ManifestReading read_manifest(const std::string& name, const Addresses& addresses);

// The same for a manifest already read (one merged with its parent), whose
// game jar is that of version `jar`. The libraries' digest stamps are kept in
// that version's folder.
ManifestReading read_manifest_json(const Json& manifest, const std::string& jar, const Addresses& addresses);

}  // namespace brisklet
