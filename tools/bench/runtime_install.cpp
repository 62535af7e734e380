// bench_runtime_install BASE FOLDER: installs the Java runtime component
// java-runtime-gamma that the server at BASE offers (list, manifest, files)
// into FOLDER/.minecraft/runtime, its files through the real Batch download
// window on the display DISPLAY names, as a launch would; prints wall
// seconds and CPU seconds of the whole installation. Exits 1 when it fails.
#include <chrono>
#include <cstdio>

#include "base/addresses.h"
#include "base/dir_layout.h"
#include "cpu_time.h"
#include "launch/java_runtime.h"
#include "launch/launch_window.h"
#include "shell/startup_window.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  brisklet::set_run_directory(argv[2]);
  brisklet::start_toolkit(argc, argv);
  const brisklet::Addresses addresses = brisklet::addresses_on(argv[1]);
  const brisklet::LaunchPrompts prompts = brisklet::window_prompts(addresses, {});
  const double cpu_before = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  const std::string java = brisklet::install_runtime("java-runtime-gamma", addresses, prompts);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f %.3f\n", wall, cpu_seconds() - cpu_before);
  return java.empty() ? 1 : 0;
}
