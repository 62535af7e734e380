// bench_download_window URL TARGET: one file through the real Download window
// on the display DISPLAY names, on the UI thread as the launcher does it;
// prints wall seconds and CPU seconds (user + system), from the window's
// opening to the return of its run.
#include "downloads/download_window.h"

#include <chrono>
#include <cstdio>

#include "base/dir_layout.h"
#include "cpu_time.h"
#include "shell/startup_window.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // The window empties the run directory's temporary download file: keep it beside the target.
  brisklet::set_run_directory(std::filesystem::absolute(argv[2]).parent_path());
  brisklet::start_toolkit(argc, argv);
  const double cpu_before = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  auto result = brisklet::RunDownloadWindow({"bench", argv[1], argv[2]});
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f %.3f\n", wall, cpu_seconds() - cpu_before);
  return result.ok ? 0 : 1;
}
