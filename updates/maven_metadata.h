#pragma once
// The versions a maven repository lists for one artifact, as its
// maven-metadata.xml names them. A careful reader of that one small shape,
// not of XML at large: what it does not recognise it refuses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet {

// The text of each <version> inside <metadata><versioning><versions>, in
// document order, comments left out. A version that is not a plain version
// text (letters, digits, ".", "-", "_", "+", at most 128 of them) is left out.
// Nothing when the answer is larger than any real list (8 MiB), is not such a
// document, or is cut off.
std::optional<std::vector<std::string>> parse_maven_versions(std::string_view xml);

}  // namespace brisklet
