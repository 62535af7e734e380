// A loader repository's maven-metadata.xml: whatever the answer holds, the
// reader ends, and every version it lists is a plain version text, newest
// first once sorted, each game version a plain text too.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "updates/maven_loaders.h"
#include "updates/maven_metadata.h"

using brisklet::fuzz::check;

namespace {

bool plain(const std::string& text) {
  if (text.empty() || text.size() > 128) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '+')) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto versions = brisklet::parse_maven_versions(std::string(reinterpret_cast<const char*>(data), size));
  if (!versions) return 0;
  for (const std::string& v : *versions) check(plain(v), "a listed version is a plain version text");
  for (brisklet::LoaderKind kind : {brisklet::LoaderKind::forge, brisklet::LoaderKind::neoforge}) {
    const auto games = brisklet::maven_game_versions(kind, *versions, {});
    for (size_t i = 0; i < games.size(); ++i) {
      check(!games[i].version.empty(), "a game version has a name");
      if (i > 0) check(!brisklet::newer_version(games[i].version, games[i - 1].version), "newest first");
    }
  }
  return 0;
}
