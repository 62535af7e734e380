// The running launcher of the self-update tests: it starts as the launcher
// does, removing what an earlier hand-over left, and runs the update check
// as the launcher does, saying yes to the offer. Built a second time with
// NEXT_BUILD, it is the new build, which only reports how it was started.
// Usage: update_launcher REPORT_FILE SERVER_BASE PUBLIC_KEY_HEX
//        update_launcher REPORT_FILE "hand over" OTHER_FILE
// The second form runs the hand-over alone on the update.exe in its folder,
// with OTHER_FILE put under that name, where the system lets it, once the
// hand-over has opened it.
#include <filesystem>
#include <fstream>

#include "base/dir_layout.h"
#include "downloads/transfer.h"
#include "platform/hand_over.h"
#include "updates/self_update.h"

namespace {

// Binary, so that every system's report ends its lines in \n alone.
void report(const char* file, const std::string& line) {
  std::ofstream(file, std::ios::app | std::ios::binary) << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
#ifdef NEXT_BUILD
  std::string line = "next build in " + std::filesystem::current_path().string() + " with";
  for (int i = 0; i < argc; ++i) line += std::string(" ") + argv[i];
  report(argv[1], line);
#else
  using namespace brisklet;
  set_run_directory(executable_directory());
  remove_replaced_build();
  if (std::string(argv[2]) == "hand over") {
    const OpenFile build = open_new_build(new_build_file());
    // Linux has removed the name, so the copy takes it, apart from the build;
    // Windows holds the name until the opening closes, so the copy fails.
    std::error_code ec;
    std::filesystem::copy_file(argv[3], new_build_file(), ec);
    report(argv[1], "old build goes on: " + hand_over(build, run_directory()));
    return 0;
  }
  UpdatePrompts prompts;
  prompts.accept = [&](const std::string& text) {
    report(argv[1], "offered: " + text);
    return true;
  };
  prompts.fetch_archive = [](const UpdateOffer& offer) {
    std::filesystem::create_directories(temp_dir());
    TransferToFile(offer.archive_url, temp_download_file());
  };
  const std::string failure = check_and_update(addresses_on(argv[2]), {built_in_version, argv[3]}, prompts);
  report(argv[1], "old build goes on: " + failure);
#endif
  return 0;
}
