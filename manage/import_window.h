#pragma once
// The offer at start to import an old installation, and the window "导入旧版本"
// that asks for the new version's name.
#include "toolkit/toolkit.h"

namespace brisklet {

// When an import is due: the message box, then the import window, both over `owner`.
void check_legacy_import(tk::WindowId owner);

// Runs the import window modally over `owner`; returns when it is gone. A name
// that cannot be used leaves the window open.
void show_import_window(tk::WindowId owner);

}  // namespace brisklet
