/*
 * Forms the address of a catalogue and installs a single record from one: the package is fetched
 * into the temp download file, its version picks between two ways of unpacking, and the temp file
 * is removed last.
 */
#include "updates/catalogue.h"

#include <cmath>

#include "base/folder_copy.h"
#include "base/leading_number.h"
#include "downloads/archive.h"
#include "updates/version_folder_name.h"

namespace brisklet {
namespace {

void install_legacy_package(const std::string& folder_name) {
  UnpackArchive(temp_dir(), temp_download_file());
  // The name is built from server text, so it is checked before it becomes a path. A refused name
  // still reaches the clean-up below.
  if (is_plain_folder_name(folder_name)) {
    EnsureFolderPath(version_dir(folder_name));
    copy_folder_tree(temp_legacy_bin(), version_dir(folder_name));
  }
  std::error_code ec;
  std::filesystem::remove_all(temp_dir(), ec);
}

}  // namespace

std::string catalogue_url(const Addresses& addresses, Catalogue catalogue) {
  switch (catalogue) {
    case Catalogue::forge:
      return addresses.update_server + "/briskletnew/forgeupdate.ini";
    case Catalogue::forge_optifine:
      return addresses.update_server + "/briskletnew/foupdate.ini";
    case Catalogue::simple:
      break;
  }
  return addresses.update_server + "/briskletnew/gameupdate.ini";
}

bool is_legacy_package(std::string_view version) {
  const float v = leading_float(version);
  // "1.4" gives about -0.1 and is legacy; "1.5" gives 0 and is not. The second test leaves out a
  // leading number of 0.
  return v - 1.5f < -0.0000001f && std::fabs(v) > 0.0000001f;
}

void install_catalogue_package(const ServerRecord& record, const FetchFile& fetch) {
  if (record.size() < 4) return;
  const std::string& version = record[0];
  const std::string& name = record[1];
  fetch({"[" + version + "]" + name, record[3], temp_download_file()});
  if (is_legacy_package(version))
    install_legacy_package(version + name);
  else
    UnpackArchive(run_directory(), temp_download_file());
  std::error_code ec;
  std::filesystem::remove(temp_download_file(), ec);
}

}  // namespace brisklet
