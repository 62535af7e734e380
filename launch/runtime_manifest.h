#pragma once
// The vendor's Java runtimes: its list of runtimes per platform and component
// (all.json), and a component's manifest of files, read into plain records.
// Anything that would place a file or a link outside the runtime's folder
// makes the whole manifest unreadable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisklet {

struct RuntimeDownload {
  std::string url;
  std::string sha1;   // lower-case hex
  int64_t size = -1;  // -1 when not given
};

// A runtime the list offers for one platform and component.
struct RuntimeOffer {
  RuntimeDownload manifest;
  std::string version_name;  // "17.0.8", written to the marker once installed
};

// The list's runtime for `platform` ("linux", "windows-x64", …) and `component`
// ("java-runtime-gamma", …), or nothing when it offers none or cannot be read.
std::optional<RuntimeOffer> runtime_offer(const std::string& list_json, const std::string& platform,
                                          const std::string& component);

enum class RuntimeEntryKind { directory, file, link };

struct RuntimeEntry {
  std::string path;  // below the runtime's folder, "/" separated
  RuntimeEntryKind kind = RuntimeEntryKind::directory;
  bool executable = false;
  RuntimeDownload raw;                  // a file's bytes as they land
  std::optional<RuntimeDownload> lzma;  // the same bytes in the lzma form, when offered
  std::string target;                   // a link's target, relative to the link's folder
};

struct RuntimeManifest {
  bool readable = false;
  std::vector<RuntimeEntry> entries;  // in the manifest's order
};

RuntimeManifest read_runtime_manifest(const std::string& manifest_json);

}  // namespace brisklet
