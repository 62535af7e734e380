// A second process for the settings tests: writes COUNT keys named PREFIX0,
// PREFIX1, … into the settings of RUN_DIR. Exits with 1 when a write failed.
#include <cstdlib>
#include <string>

#include "base/dir_layout.h"
#include "base/settings_store.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  brisklet::set_run_directory(argv[1]);
  const int count = std::atoi(argv[3]);
  bool all_written = true;
  for (int i = 0; i < count; ++i)
    all_written = brisklet::settings::write(argv[2] + std::to_string(i), "v") && all_written;
  return all_written ? 0 : 1;
}
