#pragma once
// What the launch asks of the window whose button started it: the launch
// itself decides, the window only answers.
#include <functional>
#include <string>

#include <vector>

#include "accounts/account_server.h"
#include "accounts/microsoft_login.h"
#include "downloads/batch_engine.h"

namespace brisklet {

struct LaunchPrompts {
  // The name of the selected version, "" when none is selected.
  std::function<std::string()> selected_version;
  // A message with one OK button.
  std::function<void(const std::string& title, const std::string& text)> warn;
  // A yes/no question; true for yes.
  std::function<bool(const std::string& title, const std::string& text)> ask;
  // Fetches the files with the batch, and returns once the batch is done.
  std::function<void(const std::vector<BatchItem>& files)> fetch_files;
  // Shows the settings window, for a wrong Java path.
  std::function<void()> open_settings;
  // The device-code window of the Microsoft sign-in.
  MicrosoftPrompts microsoft;
  // Which profile of an account-server account to play.
  ChooseProfile choose_profile;
};

}  // namespace brisklet
