#include "updates/maven_loaders.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "base/json_doc.h"

namespace brisklet {
namespace {

bool is_digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The parts between ".", "-", "_" and "+".
std::vector<std::string> version_parts(const std::string& version) {
  std::vector<std::string> parts(1);
  for (char c : version) {
    if (c == '.' || c == '-' || c == '_' || c == '+')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// Numbers compared by value however long; no number fits in an integer here.
int compare_numbers(const std::string& a, const std::string& b) {
  const size_t a_start = std::min(a.find_first_not_of('0'), a.size());
  const size_t b_start = std::min(b.find_first_not_of('0'), b.size());
  const size_t a_digits = a.size() - a_start, b_digits = b.size() - b_start;
  if (a_digits != b_digits) return a_digits < b_digits ? -1 : 1;
  return a.compare(a_start, a_digits, b, b_start, b_digits);
}

bool is_pre_release(const std::string& loader) { return loader.find('-') != std::string::npos; }

}  // namespace

bool newer_version(const std::string& a, const std::string& b) {
  const std::vector<std::string> x = version_parts(a), y = version_parts(b);
  for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    // Past the end of one: a further number is newer, a further word ("beta") older.
    if (i >= x.size()) return !is_digits(y[i]);
    if (i >= y.size()) return is_digits(x[i]);
    if (x[i] == y[i]) continue;
    const bool x_number = is_digits(x[i]), y_number = is_digits(y[i]);
    if (x_number && y_number) {
      if (const int order = compare_numbers(x[i], y[i]); order != 0) return order > 0;
      continue;  // "01" is 1
    }
    if (x_number != y_number) return x_number;
    return x[i] > y[i];
  }
  return false;
}

MavenVersion split_maven_version(LoaderKind kind, const std::string& version) {
  if (kind == LoaderKind::forge) {
    const size_t dash = version.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == version.size()) return {};
    return {version.substr(0, dash), version.substr(dash + 1)};
  }
  // NeoForge: major.minor.patch[-suffix], the game version 1.major[.minor].
  const std::vector<std::string> parts = version_parts(version.substr(0, version.find('-')));
  if (parts.size() < 3 || !is_digits(parts[0]) || !is_digits(parts[1])) return {};
  return {"1." + parts[0] + (parts[1] == "0" ? "" : "." + parts[1]), version};
}

std::string maven_version(LoaderKind kind, const std::string& game_version, const std::string& loader_version) {
  return kind == LoaderKind::forge ? game_version + "-" + loader_version : loader_version;
}

std::map<std::string, std::string> parse_recommended(const std::string& promotions) {
  std::map<std::string, std::string> recommended;
  JsonDoc doc;
  if (!doc.parse(promotions) || doc.kind_of("promos") != JsonDoc::object) return recommended;
  const std::string suffix = "-recommended";
  for (const auto& [key, value] : doc.root()["promos"].items())
    if (key.size() > suffix.size() && key.ends_with(suffix) && value.is_string())
      recommended[key.substr(0, key.size() - suffix.size())] = value.get<std::string>();
  return recommended;
}

std::vector<ListedVersion> maven_game_versions(LoaderKind kind, const std::vector<std::string>& versions,
                                               const std::map<std::string, std::string>& recommended) {
  std::set<std::string> games, stable;
  for (const std::string& version : versions) {
    const MavenVersion v = split_maven_version(kind, version);
    if (v.game.empty()) continue;
    games.insert(v.game);
    if (kind == LoaderKind::forge ? recommended.contains(v.game) : !is_pre_release(v.loader)) stable.insert(v.game);
  }
  std::vector<ListedVersion> listed;
  for (const std::string& game : games) listed.push_back({game, stable.contains(game)});
  std::sort(listed.begin(), listed.end(),
            [](const ListedVersion& a, const ListedVersion& b) { return newer_version(a.version, b.version); });
  return listed;
}

std::vector<ListedVersion> maven_loader_versions(LoaderKind kind, const std::vector<std::string>& versions,
                                                 const std::string& game_version,
                                                 const std::map<std::string, std::string>& recommended) {
  const auto promoted = recommended.find(game_version);
  std::vector<ListedVersion> listed;
  std::set<std::string> seen;
  for (const std::string& version : versions) {
    const MavenVersion v = split_maven_version(kind, version);
    if (v.game != game_version || !seen.insert(v.loader).second) continue;
    // Older Forge versions carry their branch after them: "10.13.4.1614-1.7.10" for 1.7.10's "10.13.4.1614".
    const bool stable = kind == LoaderKind::forge
                            ? promoted != recommended.end() &&
                                  (v.loader == promoted->second || v.loader == promoted->second + "-" + game_version)
                            : !is_pre_release(v.loader);
    listed.push_back({v.loader, stable});
  }
  std::sort(listed.begin(), listed.end(),
            [](const ListedVersion& a, const ListedVersion& b) { return newer_version(a.version, b.version); });
  return listed;
}

}  // namespace brisklet
