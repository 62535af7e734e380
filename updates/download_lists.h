#pragma once
// The download centre's two lists on the update server (repack and
// retexture), whose records are title | page address | download address.
// Both addresses come from the network: they are used only when they are web
// addresses, since the desktop's opener would run a program or open a local
// file as readily as a page.
#include <string>

#include "base/addresses.h"
#include "updates/server_list.h"

namespace brisklet {

enum class DownloadList { repack, retexture };

std::string download_list_url(const Addresses& addresses, DownloadList list);

// Field 2, the page shown in the window, or "" when it is no web address.
std::string page_address(const ServerRecord& record);
// Field 3, the address handed to the browser, or "" when it is no web address.
std::string download_address(const ServerRecord& record);

}  // namespace brisklet
