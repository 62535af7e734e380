// bench_unpack ARCHIVE FOLDER: one UnpackArchive, timed.
#include <chrono>
#include <cstdio>

#include "downloads/archive.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  auto start = std::chrono::steady_clock::now();
  brisklet::UnpackArchive(argv[2], argv[1]);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f\n", seconds);
  return 0;
}
