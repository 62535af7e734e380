#include "accounts/account_login.h"

#include "accounts/login_file.h"
#include "base/settings_store.h"

namespace brisklet {

LoginResult log_in(const Addresses& addresses, const MicrosoftPrompts& prompts, const ChooseProfile& choose) {
  if (settings::read(settings::login_kind) == settings::microsoft_login) {
    if (const std::string reason = microsoft_unavailable_reason(addresses); !reason.empty()) return {{}, reason};
    return microsoft_login(addresses, prompts);
  }
  const std::string address = settings::read(settings::account_server);
  if (address.empty()) return {login(addresses), {}};  // the old account service
  const std::optional<AccountServer> server = resolve_account_server(address);
  if (!server) return {{}, "外置登录服务器地址无效"};
  const std::optional<LoginDetails> account = read_login_file();
  if (!account) return {};
  return {server_login(*server, account->email, account->password, choose), {}};
}

}  // namespace brisklet
