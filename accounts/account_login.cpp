#include "accounts/account_login.h"

#include "base/settings_store.h"

namespace brisklet {

MicrosoftResult log_in(const Addresses& addresses, const MicrosoftPrompts& prompts) {
  if (settings::read(settings::login_kind) == settings::microsoft_login) {
    if (const std::string reason = microsoft_unavailable_reason(addresses); !reason.empty()) return {{}, reason};
    return microsoft_login(addresses, prompts);
  }
  return {login(addresses), {}};
}

}  // namespace brisklet
