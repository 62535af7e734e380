/*
 * Joins a list's path to the update server's address and reads a record's two addresses, both
 * through the same filter, so a caller gets either a web address or an empty string.
 */
#include "updates/download_lists.h"

#include "downloads/url_parts.h"
#include "updates/server_paths.h"

namespace brisklet {
namespace {

std::string web_address_or_nothing(const std::string& address) { return is_web_address(address) ? address : ""; }

}  // namespace

std::string download_list_url(const Addresses& addresses, DownloadList list) {
  return addresses.update_server + (list == DownloadList::repack ? server_path::repack_list : server_path::retexture_list);
}

std::string page_address(const ServerRecord& record) { return web_address_or_nothing(field(record, 2)); }

std::string download_address(const ServerRecord& record) { return web_address_or_nothing(field(record, 3)); }

}  // namespace brisklet
