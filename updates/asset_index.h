#pragma once
// The sound-file (asset) index and the two places every asset lives in below
// .minecraft/assets: the object store, where a file is named by its SHA-1,
// and the by-name copy under the asset's own name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet {

struct AssetEntry {
  std::string name;  // relative, with "/" separators, as the index spells it
  std::string hash;  // the object's SHA-1, lower-case hex
};

// The members of the index's "objects" in document order, under their real
// names. A member whose name would leave the assets folder, or whose "hash" is
// not 40 hexadecimal digits, is skipped. Nothing when the text is not a JSON
// object; an object without "objects" has no members.
std::optional<std::vector<AssetEntry>> read_asset_index(std::string_view text);

// Where an object is fetched from: base/xx/hash, xx its hash's first two characters.
std::string asset_object_url(const std::string& objects_base, const std::string& hash);

// Fills what can be filled from files already here, each source first checked
// against its hash: a missing object from a by-name copy, missing by-name
// copies from the object. Returns the assets that still need a download:
// those without a by-name copy and without a good local source. Runs on the
// UI thread, so windows get their turn between files.
std::vector<AssetEntry> place_local_assets(const std::vector<AssetEntry>& entries);

}  // namespace brisklet
