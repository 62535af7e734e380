/*
 * Turns the installer profile's texts into paths and arguments. One function builds the table of
 * values for the client side, extracting the installer entries those values name; another later
 * fills a processor's text from that table. Both read square brackets as a library coordinate and
 * single quotes as literal text, and names that become paths are checked for portability first.
 */
#include "updates/installer_data.h"

#include <filesystem>
#include <set>

#include "archive/archive.h"
#include "base/name_safety.h"
#include "base/path_text.h"
#include "downloads/maven_path.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

bool framed(const std::string& text, char open, char close) {
  // The length test keeps a lone quote or bracket from counting as both ends, which would make the
  // length in `inside` wrap below zero. "[]" passes and yields an empty text.
  return text.size() >= 2 && text.front() == open && text.back() == close;
}

std::string inside(const std::string& text) { return text.substr(1, text.size() - 2); }

// The client side's value of one data entry: {"client": …, "server": …}.
std::string client_value(const nlohmann::ordered_json& entry) {
  if (!entry.is_object()) return {};
  const auto client = entry.find("client");
  return client != entry.end() && client->is_string() ? client->get<std::string>() : std::string();
}

}  // namespace

std::optional<Path> library_of(const std::string& coordinate) {
  const std::string path = maven_path(coordinate);
  if (!is_portable_path(path)) return std::nullopt;
  return libraries_dir() / path_from_utf8(path);
}

std::optional<InstallerData> client_data(const nlohmann::ordered_json& data, const Path& installer, const Path& staging,
                                         const std::string& game_version, std::string& refused) {
  // The built-in values go in first, so a profile entry with the same key replaces the built-in
  // one in the loop below.
  InstallerData values = {
      {"SIDE", "client"},
      {"MINECRAFT_JAR", utf8_of_path(version_jar(game_version))},
      {"MINECRAFT_VERSION", game_version},
      {"ROOT", utf8_of_path(game_dir())},
      {"INSTALLER", utf8_of_path(installer)},
      {"LIBRARY_DIR", utf8_of_path(libraries_dir())},
  };
  // Null data is accepted: the loop then runs zero times and the built-in values alone are
  // returned.
  if (!data.is_object() && !data.is_null()) {
    refused = "data";
    return std::nullopt;
  }
  const Path extracted = staging / "data";
  std::set<std::string> entries;  // of the installer, to extract
  for (const auto& item : data.items()) {
    const std::string value = client_value(item.value());
    std::string resolved = value;
    if (framed(value, '[', ']')) {
      const std::optional<Path> library = library_of(inside(value));
      if (!library) {
        refused = value;
        return std::nullopt;
      }
      resolved = library->string();
    } else if (framed(value, '\'', '\'')) {
      resolved = inside(value);
    } else if (value.starts_with('/')) {
      const std::string entry = value.substr(1);
      if (!is_portable_path(entry)) {
        refused = value;
        return std::nullopt;
      }
      // Entries are only collected here and extracted in one pass after the loop, so a value
      // refused later leaves nothing unpacked.
      entries.insert(entry);
      resolved = utf8_of_path(extracted / path_from_utf8(entry));
    }
    values[item.key()] = resolved;
  }
  if (entries.empty()) return values;
  std::error_code ec;
  fs::create_directories(extracted, ec);
  const UnpackResult unpacked =
      UnpackArchive(extracted, installer, [&](const std::string& name) { return entries.contains(name) ? name : ""; });
  for (const std::string& entry : entries) {
    // The archive must have been read to its end and each wanted entry must exist as a regular
    // file; the first one missing is reported with its slash put back.
    if (!unpacked.read_whole || !fs::is_regular_file(extracted / path_from_utf8(entry), ec)) {
      refused = "/" + entry;
      return std::nullopt;
    }
  }
  return values;
}

std::optional<std::string> substituted(const std::string& text, const InstallerData& data) {
  if (framed(text, '[', ']')) {
    const std::optional<Path> library = library_of(inside(text));
    return library ? std::optional(library->string()) : std::nullopt;
  }
  if (framed(text, '\'', '\'')) return inside(text);
  std::string out;
  // For "{ROOT}/libs", `open` is 0 and `close` is 5, so the key is "ROOT" and the scan goes on at
  // 6, where "/libs" is copied as it stands. Inserted values are not scanned again, and a brace
  // without its closing partner stays literal.
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) {
      out += text.substr(at);
      break;
    }
    const auto value = data.find(text.substr(open + 1, close - open - 1));
    if (value == data.end()) return std::nullopt;
    out += text.substr(at, open - at) + value->second;
    at = close + 1;
  }
  return out;
}

}  // namespace brisklet
