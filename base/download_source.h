#pragma once
// Where the vendor's files come from: the vendor's own hosts, or the mirror
// of them that players in China reach faster. The mirror serves each vendor
// address under its base:
//   metadata host (version lists, manifests, the runtime list)  → {mirror}/meta/…
//   file host (game jars, Java runtime files)                   → {mirror}/data/…
//   library host                                                → {mirror}/libraries/…
//   asset-object host                                           → {mirror}/assets/…
//   the mod loaders' metadata and maven hosts                   → {mirror}/fabric-meta/…,
//                                          /fabric-maven/…, /quilt-meta/…, /quilt-maven/…,
//                                          /forge-maven/…, /forge-files/…, /neoforge-maven/…
// A file that a digest vouches for may come from either source: the digest
// decides what lands. A document or file that no digest vouches for (the
// version and runtime lists at the root of the digest chain, a library an old
// manifest names without one) is taken only from the source the player chose,
// since whoever answers for it decides everything below it. A mirror the
// player did not choose can therefore make a download fail but never change
// what lands.
#include <string>

#include "base/addresses.h"

namespace brisklet {

enum class DownloadSource { vendor, mirror };

// The setting "下载源": the mirror only when it reads "镜像".
DownloadSource chosen_download_source();

// The mirror's form of a vendor (or mod loader) address; "" for an address on no vendor host.
std::string mirror_form(const std::string& url, const Addresses& addresses);

// What stands behind a fetched file's bytes.
enum class Vouched { by_digest, by_source_only };

// The address to try first and the one to try when it fails ("" when there is
// no other): the chosen source's form, then the other source's. For what no
// digest vouches for, the other source is the vendor behind a chosen mirror,
// never the mirror behind the chosen vendor.
struct SourcedAddress {
  std::string first;
  std::string other;
};
SourcedAddress sourced_address(const std::string& vendor_url, DownloadSource source, Vouched vouched,
                               const Addresses& addresses);

}  // namespace brisklet
