#pragma once
// The values a loader installer's processors are given ({KEY} in their
// arguments and outputs) and how a text of the installer profile becomes a
// file or an argument. Every path taken from the installer stays below its
// folder: a library's below the libraries folder, an extracted file below
// the install's own temporary folder.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/dir_layout.h"

namespace brisklet {

using InstallerData = std::map<std::string, std::string>;

// Where a coordinate's file lies below the libraries folder
// ("group:artifact:version[:classifier][@ext]"); nothing when it would
// leave the folder.
std::optional<Path> library_of(const std::string& coordinate);

// The profile's `data` for the client side, each value resolved: "[coord]"
// → the library's path, "'text'" → the text, "/entry" → the installer's
// entry, extracted below `staging`, by its path; anything else as it stands.
// Beside them the built-in MINECRAFT_JAR, MINECRAFT_VERSION, SIDE (client),
// ROOT, INSTALLER and LIBRARY_DIR. Nothing when a value names a place outside
// its folder or an entry the installer lacks; `refused` then says which.
std::optional<InstallerData> client_data(const nlohmann::ordered_json& data, const Path& installer, const Path& staging,
                                         const std::string& game_version, std::string& refused);

// A text of a processor with "[coord]" (the whole text) its library's path,
// "'text'" the text, and each "{KEY}" in it the value of KEY. Nothing for an
// unknown key or a coordinate outside the libraries folder.
std::optional<std::string> substituted(const std::string& text, const InstallerData& data);

}  // namespace brisklet
