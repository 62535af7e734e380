#pragma once
// How the installs fetch their files: the window passes the Download window,
// tests a plain transfer.
#include <functional>

#include "downloads/download_request.h"

namespace brisklet {

// Fetches request.url into request.target; the outcome shows on disk.
using FetchFile = std::function<void(const DownloadRequest&)>;

}  // namespace brisklet
