#include "base/dir_layout.h"

#include "base/path_text.h"

namespace brisklet {

Path cfg_file() { return run_directory() / "brisklet.cfg"; }
Path cfg_lock_file() { return run_directory() / "brisklet.cfg.lock"; }
Path game_dir() { return run_directory() / ".minecraft"; }
Path launcher_profiles_file() { return game_dir() / "launcher_profiles.json"; }
Path versions_dir() { return game_dir() / "versions"; }
Path version_dir(const std::string& name) { return versions_dir() / path_from_utf8(name); }
Path version_manifest(const std::string& name) { return version_dir(name) / path_from_utf8(name + ".json"); }
Path version_jar(const std::string& name) { return version_dir(name) / path_from_utf8(name + ".jar"); }
Path legacy_jar(const std::string& name) { return version_dir(name) / "minecraft.jar"; }
Path separate_dir_marker(const std::string& name) { return version_dir(name) / path_from_utf8("游戏独立"); }
Path libraries_dir() { return game_dir() / "libraries"; }
Path natives_dir() { return game_dir() / "natives"; }
Path assets_dir() { return game_dir() / "assets"; }
Path asset_file(const std::string& name) { return assets_dir() / path_from_utf8(name); }
Path asset_object_file(const std::string& hash) {
  return assets_dir() / "objects" / path_from_utf8(hash.substr(0, 2)) / path_from_utf8(hash);
}
Path bin_dir() { return game_dir() / "bin"; }
Path import_marker() { return bin_dir() / path_from_utf8("已经导入.删除本文件重新导入"); }
Path temp_dir() { return run_directory() / "mctemp"; }
Path temp_download_file() { return temp_dir() / "mcdl.temp"; }
Path assets_temp_file() { return temp_dir() / "assets.temp"; }
Path lib_temp_file() { return temp_dir() / "lib.temp"; }
Path temp_legacy_bin() { return temp_dir() / ".minecraft" / "bin"; }
Path pack_staging_dir(const std::string& name) { return temp_dir() / "pack" / path_from_utf8(name); }
Path loader_staging_dir(const std::string& name) { return temp_dir() / "loader" / path_from_utf8(name); }
Path loader_install_log(const std::string& name) { return temp_dir() / "loader" / path_from_utf8(name + ".log"); }
Path skin_dir() { return run_directory() / "bgskin"; }
Path repack_picture() { return program_files_directory() / "1.png"; }
Path retexture_picture() { return program_files_directory() / "2.png"; }
Path new_build_file() { return run_directory() / "update.exe"; }
Path login_file() { return application_data_directory() / "brisklet" / "login"; }

Path version_natives_dir(const std::string& name) { return version_dir(name) / "natives"; }
Path version_digest_stamps(const std::string& name) { return version_dir(name) / "digest.stamps"; }
Path asset_index_file(const std::string& id) { return assets_dir() / "indexes" / path_from_utf8(id + ".json"); }
Path asset_index_done_marker(const std::string& id) { return assets_dir() / "indexes" / path_from_utf8(id + ".done"); }
Path asset_digest_stamps(const std::string& id) { return assets_dir() / "indexes" / path_from_utf8(id + ".stamps"); }
Path virtual_assets_dir(const std::string& id) { return assets_dir() / "virtual" / path_from_utf8(id); }
Path log_config_file(const std::string& id) { return assets_dir() / "log_configs" / path_from_utf8(id); }
Path runtimes_dir() { return game_dir() / "runtime"; }
Path runtime_dir(const std::string& component) { return runtimes_dir() / path_from_utf8(component); }
Path runtime_marker(const std::string& component) { return runtimes_dir() / path_from_utf8(component + ".version"); }
Path runtime_lzma_dir(const std::string& component) { return runtimes_dir() / path_from_utf8(component + ".lzma"); }

}  // namespace brisklet
