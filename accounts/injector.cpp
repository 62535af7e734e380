#include "accounts/injector.h"

#include <filesystem>

#include "base/ascii_case.h"
#include "base/json_doc.h"
#include "downloads/http_fetch.h"
#include "downloads/sha1_digest.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

std::string encode_base64(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    unsigned chunk = 0;
    for (size_t k = 0; k < 3; ++k)
      chunk = (chunk << 8) | (k < n ? unsigned(static_cast<unsigned char>(bytes[i + k])) : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? alphabet[(chunk >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

}  // namespace

Path injector_jar() { return game_dir() / "authlib-injector.jar"; }

Path ensure_injector(const Addresses& addresses) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(injector_jar(), ec)) return injector_jar();
  JsonDoc release;
  if (!release.parse(HttpFetch(addresses.injector_releases))) return {};
  const std::string url = release.get_text("download_url");
  const std::string sha256 = release.get_text("checksums.sha256");
  if (url.empty() || sha256.empty()) return {};
  const std::string jar = HttpFetchBytes(url);
  if (jar.empty() || sha256_hex(jar) != ascii_lower(sha256)) return {};
  std::filesystem::create_directories(game_dir(), ec);
  return replace_file(injector_jar(), jar) ? injector_jar() : Path();
}

std::vector<std::string> injector_arguments(const Path& jar, const std::string& root, const std::string& metadata) {
  return {"-javaagent:" + jar.string() + "=" + root,
          "-Dauthlibinjector.yggdrasil.prefetched=" + encode_base64(metadata)};
}

}  // namespace brisklet
