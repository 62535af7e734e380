#pragma once
// The files a batch download is handed.
#include <cstdint>
#include <string>
#include <vector>

namespace brisklet {

struct DownloadList {
  std::vector<std::string> names;               // library: path below the root; asset: name below the root
  std::vector<std::string> urls;                // library: repository base ending in "/"; asset: the file's address
  std::vector<std::vector<std::string>> sha1s;  // per name, accepted digests; may be shorter or empty
  std::vector<int64_t> sizes;                   // per name, the size given, 0 when none; may be shorter or empty
  bool own_addresses = false;                   // library: each url is the file's own address, not a base
};

}  // namespace brisklet
