#pragma once
// The game vendor's own versions: its version list and the install of one
// version. The list comes in two formats with the same "versions" array of
// id, type and releaseTime: the current one, whose entries also name their
// manifest's address and SHA-1, and the old one, whose versions lie below
// the vendor's download address by name.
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
  std::string manifest_url;   // current list only; empty in the old one
  std::string manifest_sha1;  // current list only
};

std::string current_list_url(const Addresses& addresses);
std::string official_list_url(const Addresses& addresses);  // the old format

// Releases first, then snapshots, each in document order; other kinds are
// left out. Nothing when the answer (up to its first zero byte) does not hold
// "releaseTime", which is how a failed fetch shows; an answer that holds it
// but does not parse gives an empty list.
std::optional<std::vector<OfficialVersion>> parse_official_list(std::string_view body);

// Fetches the current list; when that gives no version to show (no answer,
// not a list, an empty one), the old list, whose result is returned as is.
// Blocks on the network: call it from a worker.
std::optional<std::vector<OfficialVersion>> load_official_versions(const Addresses& addresses);

// Installs one version of the list into its version folder; returns what the
// player should be told, empty when nothing (installed, or a failed transfer,
// which its Download window has shown). Each file is fetched into the
// temporary download file and replaces the installed one only once it has
// arrived whole, so a failed reinstall keeps what was there. An id that is
// not a plain folder name fetches and creates nothing.
//   Old list: the jar, then the manifest, below the vendor's download address;
//   a failed transfer of one does not stop the other.
//   Current list: the manifest from its own address, stored only when its
//   SHA-1 matches the list's; then the jar its `downloads.client` names,
//   stored only when it matches that entry's SHA-1 and size. Only http(s)
//   addresses are fetched.
std::string install_official_version(const OfficialVersion& version, const Addresses& addresses,
                                     const FetchFile& fetch);

inline constexpr const char* manifest_refused_text = "版本文件校验失败,没有安装";
inline constexpr const char* jar_refused_text = "游戏文件校验失败,启动游戏时将重新下载";
inline constexpr const char* not_saved_text = "无法保存版本文件";

}  // namespace brisklet
