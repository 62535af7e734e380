#pragma once
// Names from outside (version lists, index members, download lists, archive
// entries) that become files and folders below one of ours. Each question has
// one answer here, so that no reader is looser than another.
#include <string>
#include <string_view>

namespace brisklet {

// True for a name that stays one file or folder below its folder (a version
// folder, a version's jar or index file): not empty, not ".",
// no "..", no separator of either kind, no ":" (a drive on the Windows
// build), no control character, at most 255 bytes.
bool is_plain_name(std::string_view name);

// True for a path that, joined below a folder, stays below it: relative (no
// leading "/" or "\", no drive prefix), every part between separators of
// either kind neither empty, "." nor "..", no control character, at most 255
// bytes a part and 4095 in all.
bool stays_below_folder(std::string_view path);

// An archive entry's name as it will be written below the extraction folder,
// "/" between its parts, or "" when the entry is skipped. Drive prefixes and
// leading separators go, everything up to the last ".." framed by separators
// goes, "." parts go; what is left must stay below the folder.
std::string safe_entry_name(std::string_view stored_name);

}  // namespace brisklet
