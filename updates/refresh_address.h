#pragma once
// Where a start-time archive (natives, background pictures) is fetched from.
#include <string>

namespace brisklet {

struct ArchiveSource {
  std::string url;
  bool from_mirror = false;
};

// The update server's answer when, without a trailing line end, it is an
// http:// or https:// address; otherwise (nothing, an error page, another
// scheme such as file: or ftp:) the fallback address on the mirror.
ArchiveSource archive_source(const std::string& answer, const std::string& fallback);

}  // namespace brisklet
