// bench_unpack ARCHIVE FOLDER: one UnpackArchive (the script times it).
#include "archive/archive.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  brisklet::UnpackArchive(argv[2], argv[1]);
  return 0;
}
