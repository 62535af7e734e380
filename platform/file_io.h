#pragma once
// Whole-file reads, crash-safe whole-file writes, and the temporary files
// they and the downloads use.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace brisklet {

// The file's bytes, or nothing when it cannot be read. `error`, when given,
// then receives the reason (errno; ENOENT for a missing file).
std::optional<std::string> read_file(const std::filesystem::path& file, int* error = nullptr);

// As read_file, but a file larger than `limit` bytes is not read and gives
// nothing, with EFBIG as the reason.
std::optional<std::string> read_file_up_to(const std::filesystem::path& file, int64_t limit, int* error = nullptr);

// Writes the bytes to a new file beside `file` and renames it into place, so a
// reader sees either the old or the new content, never half of one. A symbolic
// link at `file` stays: the file it points to is replaced. False when any step
// fails; the old file is then untouched.
bool replace_file(const std::filesystem::path& file, const std::string& bytes);

// Copies `from` to `to` through a temporary file beside `to`, creating the
// folders above it; a reader never sees half a copy. False when any step
// fails; nothing is then left at `to` that was not there before.
bool copy_file_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes all the bytes to the descriptor; false when the system refuses.
bool write_all(int fd, const char* data, size_t size);

// Closes a file written through `fd`; false when the system reports that
// the last writes did not make it.
bool close_written(int fd);

// Renames `from` over `to` in one step, replacing a file there; false when
// the system refuses (nothing is then changed).
bool move_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts everything written on the file system that holds `folder` onto the disk.
void flush_file_system(const std::filesystem::path& folder);

// A short, unpredictable name for a temporary file in the folder of `file`.
// Its length does not depend on the file's name, so a name near the system's
// limit still leaves room for it.
std::filesystem::path temporary_sibling(const std::filesystem::path& file);

struct TemporaryFile {
  int fd = -1;  // open for writing; -1 when no file could be created
  std::filesystem::path path;
};

// Creates a new temporary file beside `file`. It is never an existing file
// and never reached through a symbolic link; a name already taken (say, left
// by a killed process) just means another name.
TemporaryFile create_temporary_sibling(const std::filesystem::path& file, unsigned permissions = 0644);

// Removes the temporary files of this program in `folder` that have not been
// written to for `age`: what a killed process left. A live writer touches
// its file far more often.
void remove_stale_temporaries(const std::filesystem::path& folder, std::chrono::seconds age);

}  // namespace brisklet
