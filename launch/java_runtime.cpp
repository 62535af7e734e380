#include "launch/java_runtime.h"

#include <cctype>
#include <filesystem>

#include "archive/lzma_unpack.h"
#include "base/download_source.h"
#include "base/path_text.h"
#include "downloads/sourced_document.h"
#include "downloads/sha1_digest.h"
#include "launch/runtime_manifest.h"
#include "launch/runtime_system.h"
#include "platform/file_io.h"
#include "platform/java_detection.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;

// Component names are plain words with hyphens; anything else could reach
// another folder or clash with a marker or staging folder.
bool is_component_name(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

unsigned mode_of(const RuntimeEntry& entry) { return entry.executable ? 0755 : 0644; }

Path place_of(const Path& folder, const std::string& path) { return folder / path_from_utf8(path); }

// Links left by an earlier try are made again at the end; until then nothing
// is written through one.
void remove_links(const Path& folder) {
  std::error_code ec;
  std::vector<Path> links;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_symlink(ec)) links.push_back(it->path());
  for (const Path& link : links) fs::remove(link, ec);
}

bool in_place(const RuntimeEntry& entry, const Path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
  if (entry.raw.size >= 0 && int64_t(fs::file_size(file, ec)) != entry.raw.size) return false;
  return sha1_file_hex(file) == entry.raw.sha1;
}

// The files not yet in place, as the batch takes them below .minecraft/runtime:
// the lzma form into the component's staging folder, a raw file straight to
// its place.
std::vector<BatchItem> missing_runtime_files(const std::string& component, const RuntimeManifest& manifest) {
  std::vector<BatchItem> files;
  for (const RuntimeEntry& entry : manifest.entries) {
    if (entry.kind != RuntimeEntryKind::file || in_place(entry, place_of(runtime_dir(component), entry.path)))
      continue;
    const RuntimeDownload& download = entry.lzma ? *entry.lzma : entry.raw;
    const std::string name = component + (entry.lzma ? ".lzma/" : "/") + entry.path;
    const Path target = runtimes_dir() / path_from_utf8(name);
    files.push_back({name, download.url, target, {download.sha1}, download.size > 0 ? download.size : -1});
  }
  return files;
}

bool make_folders(const Path& folder, const RuntimeManifest& manifest) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const RuntimeEntry& entry : manifest.entries) {
    const Path place = place_of(folder, entry.path);
    const Path needed = entry.kind == RuntimeEntryKind::directory ? place : place.parent_path();
    fs::create_directories(needed, ec);
    if (!fs::is_directory(fs::symlink_status(needed, ec))) return false;
  }
  return true;
}

// A file in its place with its mode, counted only once its bytes were checked
// against the manifest: an lzma form unpacked and checked, else whatever sits
// there checked again, since a failed download leaves an older file in place.
bool place_file(const std::string& component, const RuntimeEntry& entry) {
  const Path place = place_of(runtime_dir(component), entry.path);
  const Path staged = place_of(runtime_lzma_dir(component), entry.path);
  std::error_code ec;
  if (entry.lzma && fs::exists(staged, ec)) {
    if (!unpack_lzma_file(staged, place, {entry.raw.sha1, entry.raw.size}, mode_of(entry))) return false;
  } else if (!in_place(entry, place)) {
    return false;
  }
  fs::permissions(place, fs::perms(mode_of(entry)), ec);
  return !ec;
}

bool make_link(const Path& folder, const RuntimeEntry& entry) {
  const Path place = place_of(folder, entry.path);
  std::error_code ec;
  fs::remove(place, ec);  // an empty folder or a file of an older runtime
  fs::create_symlink(path_from_utf8(entry.target), place, ec);
  return !ec;
}

bool finish_entries(const std::string& component, const RuntimeManifest& manifest, const RuntimeSystem& system) {
  for (const RuntimeEntry& entry : manifest.entries)
    if (entry.kind == RuntimeEntryKind::file && !place_file(component, entry)) return false;
  if (!system.makes_links) return true;
  for (const RuntimeEntry& entry : manifest.entries)
    if (entry.kind == RuntimeEntryKind::link && !make_link(runtime_dir(component), entry)) return false;
  return true;
}

}  // namespace

std::string runtime_list_url(const Addresses& addresses) {
  return addresses.vendor_meta + "/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json";
}

std::string runtime_java(const std::string& component) {
  if (!is_component_name(component)) return "";
  std::error_code ec;
  if (!fs::is_regular_file(runtime_marker(component), ec)) return "";
  return java_of_home(runtime_dir(component));
}

std::vector<std::string> downloaded_javas() {
  std::vector<std::string> javas;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(runtimes_dir(), ec)) {
    if (!entry.is_directory(ec) || entry.path().extension() == ".lzma") continue;
    if (std::string java = runtime_java(utf8_of_path(entry.path().filename())); !java.empty()) javas.push_back(java);
  }
  return javas;
}

std::string install_runtime(const std::string& component, const Addresses& addresses, const LaunchPrompts& prompts) {
  if (!is_component_name(component)) return "";
  std::optional<RuntimeOffer> offer;
  // The list picks every digest below it, so only the chosen source answers for it.
  fetch_document(runtime_list_url(addresses), Vouched::by_source_only, addresses, [&](const std::string& list) {
    offer = runtime_offer(list, this_runtime_system().list_key, component);
    return offer.has_value();
  });
  if (!offer) return "";
  const RuntimeManifest manifest =
      read_runtime_manifest(fetch_document(offer->manifest.url, Vouched::by_digest, addresses, [&](const std::string& text) {
        return sha1_bytes_hex(text) == offer->manifest.sha1;
      }));
  if (!manifest.readable) return "";

  std::error_code ec;
  fs::remove(runtime_marker(component), ec);
  fs::remove_all(runtime_lzma_dir(component), ec);
  remove_links(runtime_dir(component));
  if (!make_folders(runtime_dir(component), manifest)) return "";
  const std::vector<BatchItem> files = missing_runtime_files(component, manifest);
  if (!files.empty()) prompts.fetch_files(files);
  const bool complete = finish_entries(component, manifest, this_runtime_system());
  fs::remove_all(runtime_lzma_dir(component), ec);
  if (!complete || !replace_file(runtime_marker(component), offer->version_name)) return "";
  return runtime_java(component);
}

}  // namespace brisklet
