#include "accounts/injector.h"

#include <filesystem>

#include "accounts/account_request.h"
#include "base/ascii_case.h"
#include "base/json_doc.h"
#include "base/path_text.h"
#include "base/settings_store.h"
#include "downloads/http_fetch.h"
#include "downloads/sha1_digest.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

// The SHA-256 of the jar as it was fetched, in lower-case hex.
constexpr settings::Key injector_digest{"外置登录组件SHA256", ""};
// The agent is a few hundred kilobytes; anything far larger is not it.
constexpr int64_t largest_jar = 16 << 20;
constexpr RequestLimits jar_limits{largest_jar, 0, 1 * kib, 60000};

// Whether the jar in place has the digest it was fetched with. Read whole at
// every launch: a rewrite that keeps the file's size and times must not pass.
bool jar_is_as_fetched() {
  const std::string known = settings::read(injector_digest);
  const std::optional<std::string> bytes = read_file_up_to(injector_jar(), largest_jar);
  return !known.empty() && bytes && sha256_hex(*bytes) == known;
}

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

InjectorJar ensure_injector(const Addresses& addresses) {
  const InjectorJar not_fetched{{}, "外置登录组件下载失败"};
  if (jar_is_as_fetched()) return {injector_jar(), {}};
  JsonDoc release;
  if (!release.parse(HttpFetch(addresses.injector_releases))) return not_fetched;
  const std::string url = release.get_text("download_url");
  const std::string sha256 = ascii_lower(release.get_text("checksums.sha256"));
  if (url.empty() || sha256.empty()) return not_fetched;
  // Only a whole answer with a 2xx status is the jar: an error page failing
  // the check would be reported as the wrong failure.
  const AuthAnswer answer = account_request(url, {}, "", jar_limits);
  if (!succeeded(answer) || answer.body.empty()) return not_fetched;
  const std::string& jar = answer.body;
  if (sha256_hex(jar) != sha256) return {{}, "外置登录组件校验失败"};
  std::error_code ec;
  std::filesystem::create_directories(game_dir(), ec);
  // The digest only after the jar: a write cut between the two costs a fetch.
  if (!replace_file(injector_jar(), jar)) return not_fetched;
  settings::write(injector_digest, sha256);
  return {injector_jar(), {}};
}

std::vector<std::string> injector_arguments(const Path& jar, const std::string& root, const std::string& metadata) {
  return {"-javaagent:" + utf8_of_path(jar) + "=" + root,
          "-Dauthlibinjector.yggdrasil.prefetched=" + encode_base64(metadata)};
}

}  // namespace brisklet
