#pragma once
// Whole-file reads, crash-safe whole-file writes, and the temporary files
// they and the downloads use.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_handle.h"

namespace brisklet {

// Why a file could not be read, the same on every system.
enum class ReadProblem { none, missing, too_large, refused, failed };

// The file's bytes, or nothing when it cannot be read. `problem`, when
// given, then receives the reason.
std::optional<std::string> read_file(const std::filesystem::path& file, ReadProblem* problem = nullptr);

// As read_file, but a file larger than `limit` bytes is not read and gives
// nothing, with too_large as the reason.
std::optional<std::string> read_file_up_to(const std::filesystem::path& file, int64_t limit,
                                           ReadProblem* problem = nullptr);

// Writes the bytes to a new file beside `file` and renames it into place, so a
// reader sees either the old or the new content, never half of one. A symbolic
// link at `file` stays: the file it points to is replaced. False when any step
// fails; the old file is then untouched.
bool replace_file(const std::filesystem::path& file, const std::string& bytes);

// Copies `from` to `to` through a temporary file beside `to`, creating the
// folders above it; a reader never sees half a copy. False when any step
// fails; nothing is then left at `to` that was not there before.
bool copy_file_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes all the bytes to the open file; false when the system refuses.
bool write_all(FileHandle file, const char* data, size_t size);

// Closes a file written through `file`; false when the system reports that
// the last writes did not make it.
bool close_written(FileHandle file);

// Renames `from` over `to` in one step, replacing a file there; false when
// the system refuses (nothing is then changed).
bool move_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts everything written on the file system that holds `folder` onto the
// disk (on Windows only where the process is elevated: the system allows no
// other to flush a volume).
void flush_file_system(const std::filesystem::path& folder);

// A short, unpredictable name for a temporary file in the folder of `file`.
// Its length does not depend on the file's name, so a name near the system's
// limit still leaves room for it.
std::filesystem::path temporary_sibling(const std::filesystem::path& file);

struct TemporaryFile {
  FileHandle file = no_file;  // open for writing; no_file when none could be created
  std::filesystem::path path;
};

// Creates a new temporary file beside `file`. It is never an existing file
// and never reached through a symbolic link; a name already taken (say, left
// by a killed process) just means another name. `permissions` are the Unix
// bits, where the system has them.
TemporaryFile create_temporary_sibling(const std::filesystem::path& file, unsigned permissions = 0644);

// Removes the temporary files of this program in `folder` that have not been
// written to for `age`: what a killed process left. A live writer touches
// its file far more often.
void remove_stale_temporaries(const std::filesystem::path& folder, std::chrono::seconds age);

}  // namespace brisklet
