#pragma once
// ZIP extraction confined to a folder, and creation of nested folders.
#include <functional>
#include <string>

#include "base/dir_layout.h"

namespace brisklet {

// Extracts every entry of `archive` below `folder`. Names are cleaned so that
// nothing lands outside the folder: drive prefixes and leading separators go,
// everything up to a ".." segment goes, a name still starting with ".." is
// skipped. Symbolic-link entries are never created, and links already in the
// folder are never followed. An unreadable archive extracts nothing; a
// damaged one extracts the entries before the damage. Nothing is reported.
// `keep`, when given, chooses the entries by their cleaned name.
void UnpackArchive(const Path& folder, const Path& archive,
                   const std::function<bool(const std::string& name)>& keep = {});

// The entry name as it will be written below the folder, or "" when skipped.
std::string safe_entry_name(const std::string& stored_name);

// Creates the folder and every missing folder above it.
void EnsureFolderPath(const Path& path);

}  // namespace brisklet
