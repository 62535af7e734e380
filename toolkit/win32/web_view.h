#pragma once
// The web view: the system's browser control in the view's window where it
// can be made; elsewhere the page opens in the player's browser and a notice
// takes its place. Only web addresses (http, https) are shown. UI thread only.
#include <string>

#include "toolkit/win32/registry.h"

namespace tk {

// The view's first address. The first control made loads the browser engine.
void open_web_view(ControlEntry& view, const std::string& address);
// A later address, in the view's control or else the player's browser.
void show_in_web_view(ControlEntry& view, const std::string& address);

}  // namespace tk
