#pragma once
// A sound-file (asset) index: every asset by name, with the object of the
// shared store that holds it (named by its SHA-1), and whether the game wants
// by-name copies. The launch and the sound-file refresh read it the same way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dir_layout.h"

namespace brisklet {

struct AssetObject {
  std::string name;  // relative, as the index spells it; checked to stay inside its folder
  std::string hash;  // the object's SHA-1, lower-case hex
  int64_t size = -1;  // -1 when the index gives none
};

struct AssetIndex {
  bool readable = false;
  bool too_large = false;         // larger than a document may be
  bool is_virtual = false;        // by-name copies under assets/virtual/<id>
  bool map_to_resources = false;  // by-name copies under <game directory>/resources
  std::vector<AssetObject> objects;  // document order; a repeated name keeps its last hash
};

// The members of "objects" under their real names. A member whose name would
// leave its folder, or whose "hash" is not 40 hexadecimal digits, is left
// out. Text that is not a JSON object gives an unreadable, empty index; an
// object without "objects" has no members.
AssetIndex parse_asset_index(std::string_view text);
AssetIndex read_asset_index(const Path& file);

// Where an object is fetched from: base/xx/hash, xx its hash's first two characters.
std::string asset_object_url(const std::string& objects_base, const std::string& hash);

}  // namespace brisklet
