#include "downloads/item_sources.h"

namespace brisklet {

void give_sources(std::vector<BatchItem>& items, DownloadSource source, const Addresses& addresses) {
  for (BatchItem& item : items) {
    // An address on no vendor host keeps the fallback it came with (a pack's second address).
    if (mirror_form(item.url, addresses).empty()) continue;
    const Vouched vouched = item.sha1s.empty() ? Vouched::by_source_only : Vouched::by_digest;
    SourcedAddress address = sourced_address(item.url, source, vouched, addresses);
    item.url = std::move(address.first);
    item.fallback_url = std::move(address.other);
  }
}

}  // namespace brisklet
