#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <optional>
#include <string>

namespace brisklet {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& file);

// Writes the bytes to a new file beside `file` and renames it into place, so a
// reader sees either the old or the new content, never half of one. False when
// any step fails; the old file is then untouched.
bool replace_file(const std::filesystem::path& file, const std::string& bytes);

// Copies `from` to `to` through a temporary file beside `to`, creating the
// folders above it; a reader never sees half a copy. False when any step
// fails; nothing is then left at `to` that was not there before.
bool copy_file_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes all the bytes to the descriptor; false when the system refuses.
bool write_all(int fd, const char* data, size_t size);

// A name for a temporary file in the same folder as `file`, unique in this process.
std::filesystem::path temporary_sibling(const std::filesystem::path& file);

}  // namespace brisklet
