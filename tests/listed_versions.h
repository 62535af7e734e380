#pragma once
// A loader's list as (version, stable) pairs, so tests compare it whole.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "updates/loader_versions.h"

namespace brisklet::test {

using Listed = std::vector<std::pair<std::string, bool>>;

// Nothing listed when there is no list.
inline Listed listed(const std::optional<std::vector<ListedVersion>>& versions) {
  Listed out;
  for (const ListedVersion& v : versions.value_or(std::vector<ListedVersion>{})) out.emplace_back(v.version, v.stable);
  return out;
}

}  // namespace brisklet::test
