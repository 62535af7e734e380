#include "base/addresses.h"

namespace brisklet {

Addresses addresses_on(const std::string& base) {
  return {base + "/update", base + "/mirror", base + "/vendor", base + "/meta",   base + "/assets", base + "/libraries",
          base + "/auth",   base + "/centre", base + "/home",   base + "/manual", base + "/donate",
          base + "/data",   base + "/download-mirror"};
}

Addresses launcher_addresses() {
#ifdef BRISKLET_DEV_BASE
  return addresses_on(BRISKLET_DEV_BASE);
#else
  return {builtin::update_server,        builtin::mirror,          builtin::vendor_download,
          builtin::vendor_meta,          builtin::asset_objects,   builtin::libraries,
          builtin::auth_server,          builtin::download_centre, builtin::home_page,
          builtin::manual_download_page, builtin::donation_page,
          builtin::vendor_files,         BRISKLET_DOWNLOAD_MIRROR};  // a build setting
#endif
}

}  // namespace brisklet
