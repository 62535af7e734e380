#pragma once
// The window of the Microsoft sign-in: it shows the code and the address
// where the player enters it, opens that address in the browser and copies
// the code. Closing it stops the sign-in.
#include "accounts/microsoft_login.h"
#include "toolkit/toolkit.h"

namespace brisklet {

// Prompts that open the window over `owner` when the code comes, keep it
// responsive between polls and close it when the sign-in is over.
MicrosoftPrompts device_code_prompts(tk::WindowId owner);

}  // namespace brisklet
