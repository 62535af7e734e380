#pragma once
// ZIP extraction confined to a folder, and creation of nested folders.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/dir_layout.h"

namespace brisklet {

// Extracts every entry of `archive` below `folder`. Names are cleaned so that
// nothing lands outside the folder (see safe_entry_name). Symbolic-link
// entries are never created, and links already in the folder are never
// followed. An unreadable archive extracts nothing; a damaged one extracts
// the entries before the damage. Entries that would expand absurdly are left
// out (see archive_entry_allowed). `keep`, when given, chooses the entries by
// their cleaned name. True when every chosen entry was written whole; false
// when the archive could not be read to its end or an entry was left out or
// failed.
bool UnpackArchive(const Path& folder, const Path& archive,
                   const std::function<bool(const std::string& name)>& keep = {});

// The same for an archive held in memory, so that what is unpacked is exactly
// the bytes a caller has checked, whatever happens to the file meanwhile.
bool UnpackArchiveBytes(const Path& folder, std::string_view bytes,
                        const std::function<bool(const std::string& name)>& keep = {});

// Far above any real game file, far below a full disk.
inline constexpr uint64_t most_expansion_ratio = 200;                // unpacked bytes per packed byte
inline constexpr uint64_t freely_expanding_size = 1 << 20;           // smaller entries may expand more
inline constexpr uint64_t most_unpacked_in_all = uint64_t(4) << 30;  // one archive's whole output

// Whether an entry of `size` bytes unpacked from `compressed_size` may be
// written after `written_before` bytes of the same archive.
bool archive_entry_allowed(uint64_t size, uint64_t compressed_size, uint64_t written_before);

// Each part of a name is a folder held open while its entry is written.
inline constexpr size_t most_entry_name_parts = 64;


}  // namespace brisklet
