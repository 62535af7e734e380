#pragma once
// The game vendor's own versions: the version list (the old format, with a
// "versions" array of id, type and releaseTime) and the install of one
// version's jar and manifest.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/addresses.h"
#include "updates/fetch_file.h"

namespace brisklet {

struct OfficialVersion {
  std::string id;
  std::string kind_label;  // "正式版" or "快照预览版"
  std::string release_time;
};

std::string official_list_url(const Addresses& addresses);

// Releases first, then snapshots, each in document order; other kinds are
// left out. Nothing when the answer (up to its first zero byte) does not hold
// "releaseTime", which is how a failed fetch shows; an answer that holds it
// but does not parse gives an empty list.
std::optional<std::vector<OfficialVersion>> parse_official_list(std::string_view body);

// Fetches the version's jar, then its manifest, into its version folder. An
// id that is not a plain folder name fetches and creates nothing.
void install_official_version(const std::string& id, const std::string& kind_label, const Addresses& addresses,
                              const FetchFile& fetch);

}  // namespace brisklet
