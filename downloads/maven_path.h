#pragma once
// Where a library named by its maven coordinates lies, in a repository and
// below the libraries folder alike.
#include <string>
#include <vector>

namespace brisklet {

// The coordinates' parts between colons: group, artifact, version, classifier….
std::vector<std::string> maven_parts(const std::string& name);

// group:artifact:version[:classifier][@extension] → group/with/slashes/
// artifact/version/artifact-version[-classifier].jar (or .extension); "" for
// a name with fewer than three parts. The caller checks that the path stays
// below its folder.
std::string maven_path(const std::string& name);

}  // namespace brisklet
