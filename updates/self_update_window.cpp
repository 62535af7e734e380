#include "updates/self_update_window.h"

#include <cstdio>

#include "downloads/download_window.h"

namespace brisklet {

void check_for_update(const Addresses& addresses, const UpdateSetup& setup, tk::WindowId owner) {
  UpdatePrompts prompts;
  prompts.accept = [owner](const std::string& text) {
    tk::MessageBoxSpec box;
    box.owner = owner;
    box.title = "资源检查";
    box.text = text;
    box.buttons = tk::Buttons::ok_cancel;
    box.own_texts = {"立即更新", "稍后更新"};
    box.default_button = 1;
    return tk::message_box(box) == tk::Answer::ok;
  };
  prompts.fetch_archive = [owner](const UpdateOffer& offer) {
    const bool lock = offer.form == CheckForm::server;
    if (lock) tk::set_window_enabled(owner, false);
    RunDownloadWindow({"更新launcher版本", offer.archive_url, temp_download_file()});
    if (lock) tk::set_window_enabled(owner, true);
  };
  const std::string failure = check_and_update(addresses, setup, prompts);
  // The player is not told (the old build simply goes on); whoever started us may read it.
  if (!failure.empty()) std::fprintf(stderr, "brisklet: 没有更新: %s\n", failure.c_str());
}

}  // namespace brisklet
