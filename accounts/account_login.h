#pragma once
// The login of a launch, for the account kind the settings name.
#include "accounts/account_server.h"
#include "accounts/microsoft_login.h"

namespace brisklet {

// A session, or the player's text for why there is none ("" when the login
// gives no reason, or the player stopped it). An account server's session
// brings its root and metadata.
LoginResult log_in(const Addresses& addresses, const MicrosoftPrompts& prompts, const ChooseProfile& choose);

}  // namespace brisklet
