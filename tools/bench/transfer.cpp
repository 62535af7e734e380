// bench_transfer URL TARGET: one TransferToFile, timed.
#include "downloads/transfer.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  auto start = std::chrono::steady_clock::now();
  auto result = brisklet::TransferToFile(argv[1], argv[2]);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f\n", seconds);
  return result.ok ? 0 : 1;
}
