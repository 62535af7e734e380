#pragma once
// Every path the launcher reads or writes, built from the run directory (see
// platform/run_directory.h), or for its own files from the folder they lie in.
// Pure path functions: they check nothing. Nobody else joins these paths by hand.
#include <string>

#include "platform/run_directory.h"

namespace brisklet {

Path cfg_file();                // brisklet.cfg
Path cfg_lock_file();           // brisklet.cfg.lock: held while the cfg is rewritten
Path game_dir();                // .minecraft
Path launcher_profiles_file();  // .minecraft/launcher_profiles.json
Path versions_dir();            // .minecraft/versions
Path version_dir(const std::string& name);
Path version_manifest(const std::string& name);     // {name}/{name}.json
Path version_jar(const std::string& name);          // {name}/{name}.jar
Path legacy_jar(const std::string& name);           // {name}/minecraft.jar
Path separate_dir_marker(const std::string& name);  // {name}/游戏独立
Path libraries_dir();                               // .minecraft/libraries
Path natives_dir();                                 // .minecraft/natives
Path assets_dir();                                  // .minecraft/assets
Path asset_file(const std::string& name);           // .minecraft/assets/{name}, the by-name copy
// .minecraft/assets/objects/{first two characters of hash}/{hash}
Path asset_object_file(const std::string& hash);
Path bin_dir();             // .minecraft/bin
Path import_marker();       // .minecraft/bin/已经导入.删除本文件重新导入
Path temp_dir();            // mctemp
Path temp_download_file();  // mctemp/mcdl.temp
Path assets_temp_file();    // mctemp/assets.temp
Path lib_temp_file();       // mctemp/lib.temp
Path skin_dir();            // bgskin
Path new_build_file();      // update.exe: a new launcher build, unpacked
Path temp_legacy_bin();     // mctemp/.minecraft/bin: an unpacked legacy package
// The launcher's own files: beside it, or where it was installed.
Path repack_picture();     // 1.png: the download centre's repack toggle
Path retexture_picture();  // 2.png: the download centre's retexture toggle
// The account login file below the application-data folder.
Path login_file();

// A modern version's own files and the shared asset store.
Path version_natives_dir(const std::string& name);    // versions/{name}/natives
Path version_digest_stamps(const std::string& name);  // versions/{name}/digest.stamps
Path asset_index_file(const std::string& id);         // assets/indexes/{id}.json ("legacy": the sound files)
Path asset_index_done_marker(const std::string& id);  // assets/indexes/{id}.done
Path asset_digest_stamps(const std::string& id);      // assets/indexes/{id}.stamps
Path virtual_assets_dir(const std::string& id);       // assets/virtual/{id}
Path log_config_file(const std::string& id);          // assets/log_configs/{id}

// Java runtimes downloaded from the vendor, one folder per component.
Path runtimes_dir();                                  // .minecraft/runtime
Path runtime_dir(const std::string& component);       // runtime/{component}
Path runtime_marker(const std::string& component);    // runtime/{component}.version: written once complete
Path runtime_lzma_dir(const std::string& component);  // runtime/{component}.lzma: compressed forms on their way

// A modpack's version while it is imported, moved into versions/ once whole.
Path pack_staging_dir(const std::string& name);  // mctemp/pack/{name}
// A loader installer's files while it runs, and the output of its programs,
// kept after a failure for the player to read.
Path loader_staging_dir(const std::string& name);  // mctemp/loader/{name}
Path loader_install_log(const std::string& name);  // mctemp/loader/{name}.log

}  // namespace brisklet
