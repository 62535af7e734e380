#pragma once
// The download centre's two lists on the update server (repack and
// retexture), whose records are title | page address | download address.
// Both addresses come from the network: they are used only when they are web
// addresses, since the desktop's opener would run a program or open a local
// file as readily as a page.
#include <string>
#include <string_view>

#include "base/addresses.h"
#include "updates/server_list.h"

namespace brisklet {

enum class DownloadList { repack, retexture };

std::string download_list_url(const Addresses& addresses, DownloadList list);

// True for an "http://" or "https://" address (scheme in any letter case)
// with something after the scheme and no blank or control character.
bool is_web_address(std::string_view address);

// Field 2, the page shown in the window, or "" when it is no web address.
std::string page_address(const ServerRecord& record);
// Field 3, the address handed to the browser, or "" when it is no web address.
std::string download_address(const ServerRecord& record);

}  // namespace brisklet
