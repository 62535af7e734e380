// bench_batch LIST FOLDER [PARALLEL]: fetches every "url name" line of LIST into
// FOLDER with the batch engine; prints seconds and the memory the batch added.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "downloads/batch_engine.h"
#include "peak_memory.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::vector<brisklet::BatchItem> items;
  std::ifstream list(argv[1]);
  std::string url, name;
  while (list >> url >> name) items.push_back({name, url, std::filesystem::path(argv[2]) / name, {}});
  const int parallel = argc > 3 ? std::atoi(argv[3]) : brisklet::batch_parallel_transfers;
  const long before = peak_rss_kb();
  auto start = std::chrono::steady_clock::now();
  auto failed = brisklet::run_batch(items, {}, parallel);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f %ld %zu\n", seconds, peak_rss_kb() - before, failed.size());
  return failed.empty() ? 0 : 1;
}
