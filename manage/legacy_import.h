#pragma once
// Import of an old single-jar installation from .minecraft/bin as a named
// version: the decision, the name check and the copy with its marker.
#include <string>
#include <string_view>

namespace brisklet {

// What the marker file in .minecraft/bin holds (its existence is what counts).
inline constexpr std::string_view import_marker_text = "已经导入，删除本文件重新导入";

// True when .minecraft/bin holds a minecraft.jar and no import marker.
bool legacy_import_due();

// The folder below versions/ that a typed name stands for, with "/" between
// its parts: "/" and "\" both nest, empty parts go. "" when the name is empty,
// begins with a separator, or has a "." or ".." part, so that the version
// always lands in a folder of its own below versions/.
std::string import_folder_name(const std::string& typed);

// The version the list will show for a typed name: the first folder of its
// import folder ("" when the name is refused).
std::string imported_version_name(const std::string& typed);

enum class ImportResult {
  refused,     // no usable name: nothing done
  name_taken,  // the name's version folder is there already: nothing done
  imported,    // everything copied, marker written
  incomplete,  // some files could not be copied: no marker, so it is offered again
};

// Copies .minecraft/bin into the version folder of the typed name and writes
// the marker once everything is there. A name whose version is there
// already is refused: the copy would overwrite that version's files.
ImportResult import_legacy_installation(const std::string& typed_name);

}  // namespace brisklet
