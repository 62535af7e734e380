#include "updates/download_lists.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "updates/server_paths.h"

namespace brisklet {
namespace {

std::string web_address_or_nothing(const std::string& address) { return is_web_address(address) ? address : ""; }

}  // namespace

std::string download_list_url(const Addresses& addresses, DownloadList list) {
  return addresses.update_server + (list == DownloadList::repack ? server_path::repack_list : server_path::retexture_list);
}

bool is_web_address(std::string_view address) {
  const std::string lowered = ascii_lower(address.substr(0, 8));
  const size_t scheme = lowered.starts_with("http://") ? 7 : lowered.starts_with("https://") ? 8 : 0;
  if (scheme == 0 || address.size() == scheme) return false;
  return std::none_of(address.begin(), address.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

std::string page_address(const ServerRecord& record) { return web_address_or_nothing(field(record, 2)); }

std::string download_address(const ServerRecord& record) { return web_address_or_nothing(field(record, 3)); }

}  // namespace brisklet
