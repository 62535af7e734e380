#pragma once
// Every server and page address the launcher uses. `main` builds one
// `Addresses` value and hands it to whoever needs an address.
#include <string>

namespace brisklet {

namespace builtin {
inline constexpr const char* update_server = "https://update.brisklet.net";
inline constexpr const char* mirror = "https://mirror.brisklet.net";
inline constexpr const char* vendor_download = "https://s3.amazonaws.com";
inline constexpr const char* vendor_meta = "https://piston-meta.mojang.com";
inline constexpr const char* asset_objects = "https://resources.download.minecraft.net";
inline constexpr const char* libraries = "https://libraries.minecraft.net";
inline constexpr const char* vendor_files = "https://piston-data.mojang.com";
inline constexpr const char* auth_server = "https://authserver.mojang.com";
inline constexpr const char* download_centre = "https://www.brisklet.net";
inline constexpr const char* home_page = "https://www.brisklet.net/";
inline constexpr const char* manual_download_page = "https://www.brisklet.net/manual";
inline constexpr const char* donation_page = "https://www.brisklet.net/donate";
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
};

// Every address on one server: base + "/update", "/mirror", "/vendor", "/meta", …,
// "/data", "/download-mirror" —
// what tests and the demo build use to reach a server on 127.0.0.1.
Addresses addresses_on(const std::string& base);

// The addresses this build was made with: the built-in ones, or those of the
// development server given at build time.
Addresses launcher_addresses();

}  // namespace brisklet
