#include "base/addresses.h"

namespace brisklet {

Addresses addresses_on(const std::string& base) {
  return {base + "/update",
          base + "/mirror",
          base + "/vendor",
          base + "/meta",
          base + "/assets",
          base + "/libraries",
          base + "/auth",
          base + "/centre",
          base + "/home",
          base + "/manual",
          base + "/donate",
          base + "/data",
          base + "/download-mirror",
          base + "/msa/devicecode",
          base + "/msa/token",
          base + "/xbl/authenticate",
          base + "/xsts/authorize",
          base + "/game/login_with_xbox",
          base + "/game/profile",
          base + "/injector/latest.json",
          base + "/fabric-meta",
          base + "/fabric-maven",
          base + "/quilt-meta",
          base + "/quilt-maven",
          base + "/forge-maven",
          base + "/forge-files",
          base + "/neoforge-maven",
          base + "/packfiles",
          "brisklet-dev"};
}

Addresses launcher_addresses() {
#ifdef BRISKLET_DEV_BASE
  return addresses_on(BRISKLET_DEV_BASE);
#else
  return {BRISKLET_UPDATE_BASE,
          BRISKLET_MIRROR_BASE,
          builtin::vendor_download,
          builtin::vendor_meta,
          builtin::asset_objects,
          builtin::libraries,
          builtin::auth_server,
          BRISKLET_DOWNLOAD_CENTRE_BASE,
          builtin::home_page,
          builtin::manual_download_page,
          builtin::donation_page,
          builtin::vendor_files,
          BRISKLET_DOWNLOAD_MIRROR,  // a build setting
          builtin::microsoft_device_code,
          builtin::microsoft_token,
          builtin::xbox_user_auth,
          builtin::xsts_authorize,
          builtin::game_login_with_xbox,
          builtin::game_profile,
          builtin::injector_releases,
          builtin::fabric_meta,
          builtin::fabric_maven,
          builtin::quilt_meta,
          builtin::quilt_maven,
          builtin::forge_maven,
          builtin::forge_files,
          builtin::neoforge_maven,
          "",  // a pack's files from where it names them
          BRISKLET_MICROSOFT_CLIENT_ID};
#endif
}

}  // namespace brisklet
