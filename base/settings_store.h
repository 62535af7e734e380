#pragma once
// The settings file brisklet.cfg in the run directory: one INI section
// "BriskletNEW", read and written byte-compatibly with the Windows build
// (GB18030 bytes, CR LF or LF lines, other sections and unknown lines kept).
// Nothing is cached: every read opens the file, every write replaces it at once.
// Safe to call from any thread.
#include <string>
#include <string_view>

namespace brisklet::settings {

struct Key {
  std::string_view name;      // the key as written in the file
  std::string_view fallback;  // what a read gives when the key is absent
};

inline constexpr std::string_view yes = "真";
inline constexpr std::string_view no = "假";

inline constexpr Key first_run{"第一次运行", "真"};
inline constexpr Key background_mode{"启动器背景方式", "随机皮肤"};
inline constexpr Key selected_version{"选中的版本", "1"};
inline constexpr Key player_name{"游戏名字", ""};
inline constexpr Key java_path{"java路径", ""};
inline constexpr Key max_memory_mb{"最大内存", "1024"};
inline constexpr Key official_login{"正版登录", "假"};
inline constexpr Key download_source{"下载源", "官方"};
// Which account official login uses: the Microsoft sign-in, or an account
// server with e-mail and password (the old vendor service when no address is set,
// which is what files written before the choice existed mean).
inline constexpr Key login_kind{"登录方式", "外置"};
inline constexpr Key account_server{"外置登录服务器", ""};
inline constexpr std::string_view microsoft_login = "微软";
inline constexpr std::string_view server_login = "外置";

inline constexpr std::string_view random_skin = "随机皮肤";
inline constexpr std::string_view default_skin = "默认皮肤";
inline constexpr std::string_view vendor_source = "官方";
inline constexpr std::string_view mirror_source = "镜像";

// The value of `key`, or `fallback` when the file, the section or the key is
// missing. A key present with an empty value reads as "".
std::string read(std::string_view key, std::string_view fallback);
std::string read(const Key& key);

// Sets key = value, creating the file and the section when needed. Only the
// key's own line changes. Other processes writing at the same time lose
// nothing. False when the write failed: the old file then stays as it was,
// also when it exists but cannot be read. Nothing is shown to the player.
bool write(std::string_view key, std::string_view value);
bool write(const Key& key, std::string_view value);

// Removes the temporary files that writers killed halfway left beside the
// settings file. Called at start.
void remove_leftovers();

// True when the value reads exactly "真".
bool read_truth(const Key& key);
// The leading decimal integer of the value; 0 when there is none.
int read_number(const Key& key);
int parse_number(std::string_view text);

}  // namespace brisklet::settings
