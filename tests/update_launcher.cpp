// The running launcher of the self-update tests: it runs the update check as
// the launcher does, saying yes to the offer. Built a second time with
// NEXT_BUILD, it is the new build, which only reports how it was started.
// Usage: update_launcher REPORT_FILE SERVER_BASE PUBLIC_KEY_HEX
#include <filesystem>
#include <fstream>

#include "base/dir_layout.h"
#include "downloads/transfer.h"
#include "updates/self_update.h"

namespace {

void report(const char* file, const std::string& line) { std::ofstream(file, std::ios::app) << line << '\n'; }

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
