#include "manage/settings_save.h"

#include "accounts/login_file.h"
#include "base/settings_store.h"

namespace brisklet {

SaveResult save_settings(const SettingsForm& form) {
  // A half-saved login would switch official login on with no account to use.
  const bool server_account = form.official_login && !form.microsoft_login;
  if (server_account && !save_login(form.name, form.password)) return SaveResult::login_not_stored;

  if (!server_account) settings::write(settings::player_name, form.name);
  settings::write(settings::java_path, form.java_path);
  settings::write(settings::max_memory_mb, form.max_memory_mb);
  settings::write(settings::background_mode, form.default_skin ? settings::default_skin : settings::random_skin);
  settings::write(settings::official_login, form.official_login ? settings::yes : settings::no);
  settings::write(settings::login_kind, form.microsoft_login ? settings::microsoft_login : settings::server_login);
  settings::write(settings::account_server, form.account_server);
  settings::write(settings::download_source, form.mirror_source ? settings::mirror_source : settings::vendor_source);
  return SaveResult::saved;
}

}  // namespace brisklet
