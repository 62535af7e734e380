#pragma once
// What the settings window's save button writes, without the window.
#include <string>

namespace brisklet {

// The window's boxes and choices as the player left them.
struct SettingsForm {
  std::string name;      // the player name, or the account e-mail with official login
  std::string password;  // used only with official login
  bool official_login = false;
  std::string java_path;
  std::string max_memory_mb;  // as typed, not checked
  bool default_skin = false;  // else the random skin
  bool microsoft_login = false;  // official login through Microsoft, else an account server
  std::string account_server;    // the account server's address; empty: the old account service
  bool mirror_source = false;    // download from the mirror, else from the vendor
};

// login_not_stored: no keyring could be reached (or the login file not written).
enum class SaveResult { saved, login_not_stored };

// With official login on an account server the account is stored first
// (password in the keyring only); when that fails nothing at all is written.
// Then, in this order: player_name (unless it holds the e-mail),
// java_path, max_memory_mb, background_mode, official_login, login_kind,
// account_server and download_source. The login file is left alone otherwise.
SaveResult save_settings(const SettingsForm& form);

}  // namespace brisklet
