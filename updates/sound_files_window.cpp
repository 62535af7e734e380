#include "updates/sound_files_window.h"

#include "downloads/batch_window.h"
#include "downloads/download_window.h"
#include "updates/sound_files.h"

namespace brisklet {
namespace {

SoundFilePrompts prompts_for(tk::WindowId owner, const Addresses& addresses) {
  SoundFilePrompts prompts;
  prompts.ask = [owner] {
    const tk::MessageBoxSpec box{owner,
                                 "没有发现新版本的声音文件(.minecraft\\assets\\,是否更新?)",
                                 "资源检查",
                                 tk::Buttons::ok_cancel,
                                 {"立即更新", "不更新"}};
    return tk::message_box(box) == tk::Answer::ok;
  };
  prompts.fetch_file = [](const DownloadRequest& request) { RunDownloadWindow(request); };
  prompts.fetch_many = [owner, &addresses](const std::vector<BatchItem>& missing) {
    BatchDownload(owner, missing, BatchKind::asset, addresses);
  };
  return prompts;
}

}  // namespace

void CheckSoundFilesAtStart(tk::WindowId owner, const Addresses& addresses) {
  sound_files_at_start(addresses, prompts_for(owner, addresses));
}

void RefreshSoundFiles(tk::WindowId owner, const Addresses& addresses) {
  refresh_sound_files(addresses, prompts_for(owner, addresses));
}

}  // namespace brisklet
