#include "updates/signed_archive.h"

#include <algorithm>

#include "archive/archive.h"
#include "base/path_text.h"
#include "downloads/http_fetch.h"
#include "platform/file_io.h"
#include "updates/update_signature.h"

namespace brisklet {
namespace {

// Packages of whole game installations run to a few hundred megabytes; the
// archive is held in memory while it is checked and unpacked.
constexpr std::uintmax_t largest_archive = std::uintmax_t(512) << 20;

// A message box shows this many names of files that did not land, then their count.
constexpr size_t most_names_told = 10;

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

UnpackResult unpack_below(const Path& folder, std::string_view bytes, const std::string& subtree) {
  const std::string top = subtree.substr(0, subtree.find('/'));
  const Path top_folder = folder / path_from_utf8(top);
  std::error_code ec;
  std::filesystem::create_directories(top_folder, ec);
  // The names are cleaned before they are chosen: "a/../x" is judged as "x".
  return UnpackArchiveBytes(top_folder, bytes, [&](const std::string& name) {
    const bool below = name.size() > subtree.size() && name.starts_with(subtree) && name[subtree.size()] == '/';
    return below ? name.substr(top.size() + 1) : std::string();
  });
}

std::string unpack_failure_text(const std::string& what, const UnpackResult& result) {
  if (result.landed > 0 && result.complete()) return "";
  std::string text = what + (result.landed == 0 ? "没有安装" : "没有完整安装");
  if (result.not_landed.empty()) return text + (result.read_whole ? ",压缩包里没有要安装的文件" : ",压缩包已损坏");
  text += ",以下文件无法写入:";
  const size_t shown = std::min(result.not_landed.size(), most_names_told);
  for (size_t i = 0; i < shown; ++i) text += "\n" + result.not_landed[i];
  if (shown < result.not_landed.size()) text += "\n等" + std::to_string(result.not_landed.size()) + "个文件";
  return text;
}

}  // namespace brisklet
