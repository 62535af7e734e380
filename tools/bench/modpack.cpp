// bench_modpack PACK RUN_DIRECTORY BASE: imports the .mrpack PACK as the
// version "Bench Pack" of RUN_DIRECTORY, its files fetched from the
// development server at BASE through the real Batch download window on the
// display DISPLAY names, on the UI thread as the update window does it. The
// loader version the pack needs is placed beforehand, as when the player
// already has it, so that the figures are those of the pack's own files.
// Prints wall seconds and CPU seconds (user + system) of the import.
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cpu_time.h"
#include "downloads/batch_window.h"
#include "platform/file_io.h"
#include "shell/startup_window.h"
#include "updates/pack_import.h"

namespace {

constexpr const char* version_name = "Bench Pack";

std::string loader_version_name(const brisklet::LoaderRequest& request) {
  return "fabric-loader-" + request.loader_version + "-" + request.game_version;
}

// The loader version the pack names, in place as an installed one is.
bool place_loader_version(const brisklet::LoaderRequest& request) {
  const std::string name = loader_version_name(request);
  std::error_code ec;
  std::filesystem::create_directories(brisklet::version_dir(name), ec);
  const nlohmann::json manifest = {{"id", name}, {"inheritsFrom", request.game_version}};
  return brisklet::replace_file(brisklet::version_manifest(name), manifest.dump());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  brisklet::set_run_directory(std::filesystem::absolute(argv[2]));
  const brisklet::PackReading reading = brisklet::read_pack(std::filesystem::absolute(argv[1]));
  if (!reading.plan) {
    std::fprintf(stderr, "%s\n", reading.refusal.c_str());
    return 1;
  }
  const brisklet::PackIndex& index = reading.plan->index;
  if (!place_loader_version({index.loader, index.game_version, index.loader_version})) return 1;
  const brisklet::Addresses addresses = brisklet::addresses_on(argv[3]);
  brisklet::start_toolkit(argc, argv);

  brisklet::PackPrompts prompts;
  prompts.install_loader = [](const brisklet::LoaderRequest& request) {
    return brisklet::LoaderInstalled{loader_version_name(request), ""};
  };
  prompts.fetch_files = [&addresses](const std::vector<brisklet::BatchItem>& files) {
    brisklet::BatchDownload(0, files, brisklet::BatchKind::library, addresses);
  };
  const double cpu_before = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  const std::string told = brisklet::install_pack(*reading.plan, {}, version_name, addresses, prompts);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f %.3f\n", wall, cpu_seconds() - cpu_before);
  if (!told.empty()) std::fprintf(stderr, "%s\n", told.c_str());
  return told.empty() ? 0 : 1;
}
