// bench_assets RUN_DIR INDEX OBJECTS_BASE [QUERY]: the sound files of INDEX
// fetched into RUN_DIR/.minecraft/assets the way the launcher does it (index
// walked, local files used, one download per distinct object, by-name
// copies), without the window. QUERY is appended to every object address.
// Prints the number of files that failed.
#include <cstdio>

#include "base/dir_layout.h"
#include "downloads/asset_items.h"
#include "updates/local_assets.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  brisklet::set_run_directory(argv[1]);
  const brisklet::AssetIndex index = brisklet::read_asset_index(argv[2]);
  if (!index.readable) return 2;
  auto items = brisklet::asset_items(brisklet::place_local_assets(index.objects), argv[3]);
  for (brisklet::BatchItem& item : items) item.url += argc > 4 ? argv[4] : "";
  const auto failed = brisklet::run_batch(items);
  std::printf("%zu\n", failed.size());
  return failed.empty() ? 0 : 1;
}
