#pragma once
// The download centre: the update server's repack and retexture lists beside
// a web view that shows the clicked entry's page; "打开下载" hands the
// entry's download address to the desktop's web browser.
#include "base/addresses.h"

namespace brisklet {

// Runs the window (UI thread) and returns when it has been closed. Lists load
// on worker threads that nobody waits for; a load still running when the
// window closes finds its controls gone and ends.
void open_download_centre(const Addresses& addresses);

}  // namespace brisklet
