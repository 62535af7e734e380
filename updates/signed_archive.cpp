#include "updates/signed_archive.h"

#include <algorithm>

#include "platform/file_io.h"
#include "archive/archive.h"
#include "downloads/http_fetch.h"
#include "updates/update_signature.h"

namespace brisklet {
namespace {

// Packages of whole game installations run to a few hundred megabytes; the
// archive is held in memory while it is checked and unpacked.
constexpr std::uintmax_t largest_archive = std::uintmax_t(512) << 20;

}  // namespace

std::string signature_address(std::string archive_url) {
  std::replace(archive_url.begin(), archive_url.end(), '\\', '/');
  return archive_url + ".sig";
}

std::optional<std::string> read_signed_archive(const Path& file, const std::string& archive_url,
                                               const std::string& key_hex) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > largest_archive) return std::nullopt;
  std::optional<std::string> bytes = read_file(file);
  if (!bytes || !verify_ed25519(*bytes, HttpFetchBytes(signature_address(archive_url)), key_hex)) return std::nullopt;
  return bytes;
}

void unpack_below(const Path& folder, std::string_view bytes, const std::string& subtree) {
  // The names are cleaned before they are chosen: "a/../x" is judged as "x".
  UnpackArchiveBytes(folder, bytes, [&subtree](const std::string& name) {
    return name.size() > subtree.size() && name.starts_with(subtree) && name[subtree.size()] == '/';
  });
}

}  // namespace brisklet
