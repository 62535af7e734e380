#include "updates/start_refresh.h"

#include "base/dir_layout.h"
#include "downloads/archive.h"
#include "downloads/download_window.h"
#include "downloads/http_fetch.h"
#include "updates/refresh_address.h"

namespace brisklet {
namespace {

struct StartRefresh {
  Path (*folder)();      // its existence is the only test
  const char* question;  // after UpdateServerBase; the doubled slash is what the server expects
  const char* fallback;  // after MirrorBase
  const char* name;      // shown in the Download window
};

constexpr StartRefresh natives{natives_dir, "//briskletnew/natives", "/svn/trunk/natives.zip", "更新natives"};
constexpr StartRefresh skins{skin_dir, "//briskletnew/bgskin", "/svn/trunk/bgskin.zip", "更新皮肤"};

void run_refresh(const StartRefresh& refresh, tk::WindowId main_window, const Addresses& addresses) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(refresh.folder(), ec))) return;
  const ArchiveSource source =
      archive_source(HttpFetch(addresses.update_server + refresh.question), addresses.mirror + refresh.fallback);
  // The main window waits out a mirror download; it stays usable during one from the answered address.
  if (source.from_mirror) tk::set_window_enabled(main_window, false);
  RunDownloadWindow({refresh.name, source.url, temp_download_file()});
  if (source.from_mirror) tk::set_window_enabled(main_window, true);
  // The archive's entries carry their folder (.minecraft/natives/…, bgskin/…).
  UnpackArchive(run_directory(), temp_download_file());
  std::filesystem::remove(temp_download_file(), ec);
}

}  // namespace

void refresh_natives(tk::WindowId main_window, const Addresses& addresses) {
  run_refresh(natives, main_window, addresses);
}

void refresh_skins(tk::WindowId main_window, const Addresses& addresses) { run_refresh(skins, main_window, addresses); }

}  // namespace brisklet
