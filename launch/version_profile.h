#pragma once
// A version's manifest with the versions it inherits from merged in, as mod
// loaders install them: a small child profile that names its parent.
#include <optional>
#include <string>

#include "launch/rules.h"

namespace brisklet {

// The child's libraries first, then the parent's that the child does not
// already have (same group, artifact and classifier, whatever the version);
// the child's arguments after the parent's; every other member the child's
// where it has one. `jar` names the version whose jar the game runs: the
// child's own member, else the parent's jar, else the parent. Members of the
// wrong kind read as missing; a child or parent that is no object as empty.
Json merge_profiles(const Json& child, const Json& parent, const std::string& parent_name);

// Reads versions/<name>/<name>.json and merges the chain of parents it names.
// Nothing when the manifest or a parent is missing or not a JSON object, or
// when the chain loops or names a folder outside the versions folder.
std::optional<Json> load_profile(const std::string& name);

// The parent that version `name` names and that is not installed, else "".
std::string missing_parent(const std::string& name);

// The version, `name` or one of the parents it inherits from, whose manifest
// is too large to be read as a document, else "".
std::string oversized_manifest(const std::string& name);

}  // namespace brisklet
