#include "downloads/asset_index.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "base/ascii_case.h"
#include "base/document_limit.h"
#include "base/name_safety.h"
#include "downloads/sha1_digest.h"

namespace brisklet {
namespace {

using Json = nlohmann::json;

// Reads the index from parse events, so names are never taken apart and no
// document is built for thousands of members. Depths: 1 the document, 2
// "objects", 3 one member.
class IndexWalker : public nlohmann::json_sax<Json> {
 public:
  AssetIndex index;

  bool null() override { return true; }
  bool boolean(bool value) override {
    if (depth_ == 1 && key_ == "virtual") index.is_virtual = value;
    if (depth_ == 1 && key_ == "map_to_resources") index.map_to_resources = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    if (value >= 0) member_size(value);
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (value <= number_unsigned_t(INT64_MAX)) member_size(int64_t(value));
    return true;
  }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool string(string_t& value) override {
    if (in_member() && key_ == "hash") hash_ = value;
    return true;
  }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) objects_key_ = k == "objects";
    if (depth_ == 2 && in_objects_) name_ = k;
    key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool in_member() const { return depth_ == 3 && in_member_; }
  void member_size(int64_t value) {
    if (in_member() && key_ == "size") size_ = value;
  }
  bool open(bool is_object) {
    ++depth_;
    if (depth_ == 1) index.readable = is_object;
    if (depth_ == 2 && objects_key_) in_objects_ = is_object;
    if (depth_ == 3 && in_objects_ && is_object) {
      in_member_ = true;
      hash_.clear();
      size_ = -1;
    }
    key_.clear();
    return true;
  }
  bool close() {
    if (depth_ == 3 && in_member_) {
      add_member();
      in_member_ = false;
    }
    if (depth_ == 2) in_objects_ = false;
    --depth_;
    return true;
  }
  void add_member() {
    if (!stays_below_folder(name_) || !is_sha1_hex(hash_)) return;
    // A repeated name keeps its last hash, as a parsed object would.
    auto [at, added] = index_of_.try_emplace(name_, index.objects.size());
    if (added)
      index.objects.push_back({name_, ascii_lower(hash_), size_});
    else
      index.objects[at->second] = {name_, ascii_lower(hash_), size_};
  }

  int depth_ = 0;
  bool objects_key_ = false, in_objects_ = false, in_member_ = false;
  std::string key_, name_, hash_;
  int64_t size_ = -1;
  std::unordered_map<std::string, size_t> index_of_;
};

AssetIndex too_large_index() {
  AssetIndex index;
  index.too_large = true;
  return index;
}

}  // namespace

AssetIndex parse_asset_index(std::string_view text) {
  if (text.size() > size_t(max_document_bytes)) return too_large_index();
  IndexWalker walker;
  if (!Json::sax_parse(text, &walker) || !walker.index.readable) return {};
  return std::move(walker.index);
}

AssetIndex read_asset_index(const Path& file) {
  ReadProblem problem = ReadProblem::none;
  const std::optional<std::string> text = read_document_file(file, &problem);
  if (!text) return problem == ReadProblem::too_large ? too_large_index() : AssetIndex{};
  return parse_asset_index(*text);
}

std::string asset_object_url(const std::string& objects_base, const std::string& hash) {
  return objects_base + "/" + hash.substr(0, 2) + "/" + hash;
}

}  // namespace brisklet
