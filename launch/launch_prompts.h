#pragma once
// What the launch asks of the window whose button started it: the launch
// itself decides, the window only answers.
#include <functional>
#include <string>

#include "accounts/account_server.h"
#include "accounts/microsoft_login.h"
#include "base/dir_layout.h"
#include "downloads/download_list.h"

namespace brisklet {

struct LaunchPrompts {
  // The name of the selected version, "" when none is selected.
  std::function<std::string()> selected_version;
  // A message with one OK button.
  std::function<void(const std::string& title, const std::string& text)> warn;
  // A yes/no question; true for yes.
  std::function<bool(const std::string& title, const std::string& text)> ask;
  // Fetches the listed library files below `root` with the batch, and
  // returns once the batch is done.
  std::function<void(const DownloadList& list, const Path& root)> fetch_files;
  // Shows the settings window, for a wrong Java path.
  std::function<void()> open_settings;
  // The device-code window of the Microsoft sign-in.
  MicrosoftPrompts microsoft;
  // Which profile of an account-server account to play.
  ChooseProfile choose_profile;
};

}  // namespace brisklet
