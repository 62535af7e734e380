// bench_batch_window LIST FOLDER: fetches every "url name" line of LIST into
// FOLDER through the real Batch download window on the display DISPLAY names,
// as a player's launcher would; prints wall seconds and CPU seconds from the
// window's opening to the return of its run.
#include "downloads/batch_window.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "base/addresses.h"
#include "cpu_time.h"
#include "shell/startup_window.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::vector<brisklet::BatchItem> files;  // fetched as missing libraries, each from its own address
  std::ifstream lines(argv[1]);
  std::string url, name;
  while (lines >> url >> name) files.push_back({name, url, brisklet::Path(argv[2]) / name, {}});
  brisklet::start_toolkit(argc, argv);
  const double cpu_before = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  brisklet::BatchDownload(0, std::move(files), brisklet::BatchKind::library, brisklet::addresses_on("http://127.0.0.1:9"));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f %.3f\n", wall, cpu_seconds() - cpu_before);
  return 0;
}
