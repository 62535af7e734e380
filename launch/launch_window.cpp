/*
 * Connects the launch logic to the main window: each question the launch may ask becomes a
 * callback that opens a message box, a batch or another window over the owner, and the launch then
 * runs with that set of callbacks.
 */
#include "launch/launch_window.h"

#include "accounts/device_code_window.h"
#include "accounts/profile_choice_window.h"
#include "downloads/batch_window.h"
#include "launch/launch.h"
#include "launch/version_list_window.h"

namespace brisklet {

LaunchPrompts window_prompts(const Addresses& addresses, const LaunchHost& host) {
  // The lambdas hold their own copies of the host, and fetch_files one of the addresses too, so
  // the prompts stay usable after the caller's arguments are gone.
  LaunchPrompts prompts;
  prompts.selected_version = [host] { return selected_version_name(host.version_list); };
  prompts.warn = [host](const std::string& title, const std::string& text) {
    tk::message_box({host.owner, text, title, tk::Buttons::ok, {}, 1, tk::Icon::none});
  };
  prompts.ask = [host](const std::string& title, const std::string& text) {
    return tk::message_box({host.owner, text, title, tk::Buttons::yes_no, {}, 1, tk::Icon::none}) == tk::Answer::yes;
  };
  prompts.fetch_files = [host, addresses](const std::vector<BatchItem>& files) {
    // The owner takes no input until the batch is over, so its launch button cannot start a second
    // launch meanwhile.
    tk::set_window_enabled(host.owner, false);
    BatchDownload(host.owner, files, BatchKind::library, addresses);
    tk::set_window_enabled(host.owner, true);
  };
  prompts.open_settings = [host] {
    // Calling an empty std::function throws, so a host may leave this one unset.
    if (host.open_settings_window) host.open_settings_window(host.owner);
  };
  prompts.microsoft = device_code_prompts(host.owner);
  prompts.choose_profile = [host](const std::vector<std::string>& names) {
    return open_profile_choice_window(host.owner, names);
  };
  return prompts;
}

bool launch_from_window(const Addresses& addresses, const LaunchHost& host) {
  return launch_selected_version(addresses, window_prompts(addresses, host));
}

}  // namespace brisklet
