/*
 * Turns the index text into name and hash pairs, then fills gaps in the two local stores and
 * reports what must be downloaded. IndexWalker collects entries while the JSON parser calls it,
 * keeping track of its place by depth and the last keys seen. place_local_assets() groups those
 * entries by hash, so that names with the same content share one search for a source and one
 * object.
 */
#include "updates/asset_index.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "base/ascii_case.h"
#include "base/dir_layout.h"
#include "base/event_pump.h"
#include "platform/file_io.h"
#include "base/name_safety.h"
#include "downloads/sha1_digest.h"

namespace brisklet {
namespace {

using Json = nlohmann::json;

// Reads the members of the top-level "objects" from parse events, so names
// are never taken apart and no document is built. Depths: 1 the document, 2
// "objects", 3 one member.
class IndexWalker : public nlohmann::json_sax<Json> {
 public:
  std::vector<AssetEntry> entries;
  bool top_is_object = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // A "hash" nested deeper in the member is ignored, as its depth is above 3. One that is not a
  // string leaves hash_ empty, and add_member() then skips the member.
  bool string(string_t& value) override {
    if (depth_ == 3 && in_member_ && key_ == "hash") hash_ = value;
    return true;
  }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  // The name is taken at depth 2 alone, so the keys inside a member do not overwrite it before
  // add_member() needs it.
  bool key(string_t& k) override {
    if (depth_ == 1) objects_key_ = k == "objects";
    if (depth_ == 2 && in_objects_) name_ = k;
    key_ = k;
    return true;
  }
  // Stops the parse; read_asset_index() then returns nothing, even if members were already
  // collected.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool open(bool is_object) {
    ++depth_;
    if (depth_ == 1) top_is_object = is_object;
    // An "objects" that is an array or a plain value yields no members.
    if (depth_ == 2 && objects_key_) in_objects_ = is_object;
    if (depth_ == 3 && in_objects_ && is_object) {
      in_member_ = true;
      hash_.clear();
    }
    key_.clear();
    return true;
  }
  bool close() {
    if (depth_ == 3 && in_member_) {
      add_member();
      in_member_ = false;
    }
    // Without this reset, members of a later top-level object would be taken for assets too.
    if (depth_ == 2) in_objects_ = false;
    --depth_;
    return true;
  }
  void add_member() {
    // Runs when the member closes, since its "hash" may come after other keys.
    if (!stays_below_folder(name_) || !is_sha1_hex(hash_)) return;
    // A repeated name keeps its last hash, as a parsed object would.
    auto [at, added] = index_of_.try_emplace(name_, entries.size());
    // The first position stays: a=H1, b=H2, a=H3 gives a=H3, b=H2.
    if (added)
      entries.push_back({name_, ascii_lower(hash_)});
    else
      entries[at->second].hash = ascii_lower(hash_);
  }

  int depth_ = 0;
  bool objects_key_ = false, in_objects_ = false, in_member_ = false;
  std::string key_, name_, hash_;
  std::unordered_map<std::string, size_t> index_of_;
};

// The assets of one object, in index order.
struct ObjectGroup {
  std::string hash;
  std::vector<std::string> names;
};

// Groups follow the first appearance of their hash. Hashes are compared as text, which works
// because add_member() made them lower-case.
std::vector<ObjectGroup> group_by_object(const std::vector<AssetEntry>& entries) {
  std::vector<ObjectGroup> groups;
  std::unordered_map<std::string, size_t> group_of;
  for (const AssetEntry& e : entries) {
    auto [at, added] = group_of.try_emplace(e.hash, groups.size());
    if (added) groups.push_back({e.hash, {}});
    groups[at->second].names.push_back(e.name);
  }
  return groups;
}

// A file here that holds the object: the object itself, else a by-name copy.
std::optional<Path> good_source(const ObjectGroup& group) {
  // The object comes first, so in the usual case one file is hashed and the copies are left
  // unread.
  std::vector<Path> candidates{asset_object_file(group.hash)};
  for (const std::string& name : group.names) candidates.push_back(asset_file(name));
  std::error_code ec;
  for (const Path& file : candidates) {
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    pump_events();  // hashing takes a while; let windows paint
    // A file in the right place may still hold the wrong bytes; then the next candidate gets its
    // chance.
    if (sha1_file_hex(file) == group.hash) return file;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<AssetEntry>> read_asset_index(std::string_view text) {
  IndexWalker walker;
  // A top-level array or number is valid JSON and parses without error, hence the second test.
  if (!Json::sax_parse(text, &walker) || !walker.top_is_object) return std::nullopt;
  return std::move(walker.entries);
}

std::string asset_object_url(const std::string& objects_base, const std::string& hash) {
  return objects_base + "/" + hash.substr(0, 2) + "/" + hash;
}

std::vector<AssetEntry> place_local_assets(const std::vector<AssetEntry>& entries) {
  std::vector<AssetEntry> to_fetch;
  std::error_code ec;
  for (const ObjectGroup& group : group_by_object(entries)) {
    const Path object = asset_object_file(group.hash);
    const bool has_object = std::filesystem::exists(object, ec);
    std::vector<std::string> missing;
    for (const std::string& name : group.names)
      if (!std::filesystem::exists(asset_file(name), ec)) missing.push_back(name);
    // Tests presence alone, so a complete group costs no hashing.
    if (has_object && missing.empty()) continue;
    const std::optional<Path> source = good_source(group);
    if (!source) {
      // Names that already have a copy are not listed, even though no source matched the hash.
      for (const std::string& name : missing) to_fetch.push_back({name, group.hash});
      continue;
    }
    // The source may be a by-name copy: with the object and one of two names absent, the other
    // name's copy fills both.
    if (!has_object) copy_file_into_place(*source, object);
    for (const std::string& name : missing) copy_file_into_place(*source, asset_file(name));
  }
  return to_fetch;
}

}  // namespace brisklet
