#pragma once
// Every server and page address the launcher uses. `main` builds one
// `Addresses` value and hands it to whoever needs an address.
#include <string>

namespace brisklet {

// The update server's, the mirror's and the download centre's bases are build
// settings (BRISKLET_UPDATE_BASE, BRISKLET_MIRROR_BASE,
// BRISKLET_DOWNLOAD_CENTRE_BASE); the rest are fixed.
namespace builtin {
inline constexpr const char* vendor_download = "https://s3.amazonaws.com";
inline constexpr const char* vendor_meta = "https://piston-meta.mojang.com";
inline constexpr const char* asset_objects = "https://resources.download.minecraft.net";
inline constexpr const char* libraries = "https://libraries.minecraft.net";
inline constexpr const char* vendor_files = "https://piston-data.mojang.com";
// The older names of the metadata and file hosts, still found in manifests.
inline constexpr const char* old_vendor_meta = "https://launchermeta.mojang.com";
inline constexpr const char* old_vendor_files = "https://launcher.mojang.com";
inline constexpr const char* auth_server = "https://authserver.mojang.com";
inline constexpr const char* home_page = "https://www.brisklet.net/";
inline constexpr const char* manual_download_page = "https://www.brisklet.net/manual";
inline constexpr const char* donation_page = "https://www.brisklet.net/donate";
inline constexpr const char* microsoft_device_code =
    "https://login.microsoftonline.com/consumers/oauth2/v2.0/devicecode";
inline constexpr const char* microsoft_token = "https://login.microsoftonline.com/consumers/oauth2/v2.0/token";
inline constexpr const char* xbox_user_auth = "https://user.auth.xboxlive.com/user/authenticate";
inline constexpr const char* xsts_authorize = "https://xsts.auth.xboxlive.com/xsts/authorize";
inline constexpr const char* game_login_with_xbox = "https://api.minecraftservices.com/authentication/login_with_xbox";
inline constexpr const char* game_profile = "https://api.minecraftservices.com/minecraft/profile";
inline constexpr const char* injector_releases = "https://authlib-injector.yushi.moe/artifact/latest.json";
// The mod loaders' metadata servers (version lists, ready profiles) and the
// maven repositories their profiles name.
inline constexpr const char* fabric_meta = "https://meta.fabricmc.net";
inline constexpr const char* fabric_maven = "https://maven.fabricmc.net";
inline constexpr const char* quilt_meta = "https://meta.quiltmc.org";
inline constexpr const char* quilt_maven = "https://maven.quiltmc.org";
// Forge publishes its installers and version list on its maven host and marks
// the recommended versions on its file host; NeoForge has one maven host.
inline constexpr const char* forge_maven = "https://maven.minecraftforge.net";
inline constexpr const char* forge_files = "https://files.minecraftforge.net";
inline constexpr const char* neoforge_maven = "https://maven.neoforged.net/releases";
// The only hosts a modpack may name for its files, as the pack format allows.
inline constexpr const char* pack_file_hosts[] = {"cdn.modrinth.com", "github.com", "raw.githubusercontent.com",
                                                  "gitlab.com"};
}  // namespace builtin

struct Addresses {
  std::string update_server;         // UpdateServerBase
  std::string mirror;                // MirrorBase
  std::string vendor_download;       // VendorDownloadBase
  std::string vendor_meta;           // VendorMetaBase: the current version list
  std::string asset_objects;         // AssetObjectsBase
  std::string libraries;             // LibrariesBase
  std::string auth_server;           // AuthServerBase
  std::string download_centre;       // DownloadCentreBase
  std::string home_page;             // HomePageUrl
  std::string manual_download_page;  // ManualDownloadPageUrl
  std::string donation_page;         // DonationPageUrl
  std::string vendor_files;          // the vendor's file host: game jars, Java runtime files
  std::string download_mirror;       // the mirror of the vendor's hosts, for the download source "镜像"
  // The Microsoft sign-in and the game services behind it.
  std::string microsoft_device_code;
  std::string microsoft_token;
  std::string xbox_user_auth;
  std::string xsts_authorize;
  std::string game_login_with_xbox;
  std::string game_profile;
  std::string injector_releases;  // the release list of the account-server agent
  // The mod loaders' metadata servers and maven repositories.
  std::string fabric_meta;
  std::string fabric_maven;
  std::string quilt_meta;
  std::string quilt_maven;
  std::string forge_maven;
  std::string forge_files;
  std::string neoforge_maven;
  // Where a modpack's files are fetched: "" for the addresses the pack names;
  // otherwise a base standing in for every allowed host, {base}/{host}{path}.
  std::string pack_files;
  // Not an address: the application an operator registered for the Microsoft
  // sign-in, fixed at build time. Empty when the build has none.
  std::string microsoft_client_id;
};

// Every address on one server: base + "/update", "/mirror", "/vendor", "/meta", …,
// "/data", "/download-mirror", "/fabric-meta", …, "/neoforge-maven", "/packfiles" — what tests and the demo build use
// to reach a server on 127.0.0.1. Its Microsoft client id is "brisklet-dev".
Addresses addresses_on(const std::string& base);

// The addresses this build was made with: the built-in ones, or those of the
// development server given at build time.
Addresses launcher_addresses();

}  // namespace brisklet
