#pragma once
// The package catalogues of the update server and the install of one package.
// A package whose version is below 1.5 holds an old installation under
// .minecraft/bin and becomes a version folder of its own; any other holds a
// .minecraft tree and is unpacked over the run directory.
#include <string>
#include <string_view>

#include "base/addresses.h"
#include "updates/fetch_file.h"
#include "updates/server_list.h"

namespace brisklet {

enum class Catalogue { simple, forge, forge_optifine };

std::string catalogue_url(const Addresses& addresses, Catalogue catalogue);

// The version field's leading number is below 1.5 and not 0.
bool is_legacy_package(std::string_view version);

// Fetches the record's package (field 4) with `fetch` and installs it. A
// record with fewer than four fields installs nothing. The temp download file
// is gone afterwards, whatever happened; a legacy package whose version folder
// name (field 1 + field 2) is not a plain folder name installs nothing.
void install_catalogue_package(const ServerRecord& record, const FetchFile& fetch);

}  // namespace brisklet
