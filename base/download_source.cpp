#include "base/download_source.h"

#include <utility>

#include "base/settings_store.h"

namespace brisklet {
namespace {

// True when `url` lies below `base`; `rest` then holds what follows it.
bool below(const std::string& url, const std::string& base, std::string& rest) {
  if (base.empty() || url.compare(0, base.size(), base) != 0 || url.size() == base.size() || url[base.size()] != '/')
    return false;
  rest = url.substr(base.size());
  return true;
}

}  // namespace

DownloadSource chosen_download_source() {
  return settings::read(settings::download_source) == settings::mirror_source ? DownloadSource::mirror
                                                                              : DownloadSource::vendor;
}

std::string mirror_form(const std::string& url, const Addresses& addresses) {
  const std::pair<std::string, const char*> rooms[] = {
      {addresses.vendor_meta, "/meta"},
      {builtin::old_vendor_meta, "/meta"},
      {addresses.vendor_files, "/data"},
      {builtin::old_vendor_files, "/data"},
      {addresses.libraries, "/libraries"},
      {addresses.asset_objects, "/assets"},
      {addresses.fabric_meta, "/fabric-meta"},
      {addresses.fabric_maven, "/fabric-maven"},
      {addresses.quilt_meta, "/quilt-meta"},
      {addresses.quilt_maven, "/quilt-maven"},
      {addresses.forge_maven, "/forge-maven"},
      {addresses.forge_files, "/forge-files"},
      {addresses.neoforge_maven, "/neoforge-maven"},
  };
  std::string rest;
  if (addresses.download_mirror.empty()) return "";
  for (const auto& [host, room] : rooms)
    if (below(url, host, rest)) return addresses.download_mirror + room + rest;
  return "";
}

SourcedAddress sourced_address(const std::string& vendor_url, DownloadSource source, Vouched vouched,
                               const Addresses& addresses) {
  const std::string mirrored = mirror_form(vendor_url, addresses);
  if (mirrored.empty()) return {vendor_url, ""};
  if (source == DownloadSource::mirror) return {mirrored, vendor_url};
  return {vendor_url, vouched == Vouched::by_digest ? mirrored : ""};
}

}  // namespace brisklet
