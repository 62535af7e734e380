#pragma once
// Every path the launcher asks of its update server (after UpdateServerBase)
// and of the mirror (after MirrorBase), in one place, so that whatever builds
// or checks a server's files finds them all. The doubled slashes are what
// the update server expects; they are sent so.
#include <array>

namespace brisklet::server_path {

inline constexpr const char* natives_question = "//briskletnew/natives";
inline constexpr const char* skins_question = "//briskletnew/bgskin";
inline constexpr const char* sound_files_notice = "//briskletnew/assets";
inline constexpr const char* usage_ping = "//briskletnew/count.php";
inline constexpr const char* version_check = "//briskletnew/checkversion";
inline constexpr const char* simple_catalogue = "/briskletnew/gameupdate.ini";
inline constexpr const char* forge_catalogue = "/briskletnew/forgeupdate.ini";
inline constexpr const char* forge_optifine_catalogue = "/briskletnew/foupdate.ini";
inline constexpr const char* repack_list = "/briskletnew/repack.ini";
inline constexpr const char* retexture_list = "/briskletnew/retexture.ini";

inline constexpr const char* mirror_natives = "/svn/trunk/natives.zip";
inline constexpr const char* mirror_skins = "/svn/trunk/bgskin.zip";
inline constexpr const char* mirror_version_check = "/svn/trunk/checkversion";

inline constexpr std::array on_update_server = {
    natives_question, skins_question,  sound_files_notice,       usage_ping,  version_check,
    simple_catalogue, forge_catalogue, forge_optifine_catalogue, repack_list, retexture_list};
inline constexpr std::array on_mirror = {mirror_natives, mirror_skins, mirror_version_check};

}  // namespace brisklet::server_path
