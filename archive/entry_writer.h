#pragma once
// Writes unpacked archive entries below a folder on threads of their own, so
// that reading the archive, inflating entries and creating files share the
// cores: an archive of many small files costs about its work divided by the
// cores, not the sum. Entries of one name always go to the same thread, in
// the order given, so the last of them wins as it would one at a time.
//
// Every step is opened from the destination without following a link, and a
// file never appears under its name until it is complete: it is written as a
// file without a name and linked into place, or, where the system cannot do
// that, written beside its place under a temporary name and renamed over it.
// A failed entry leaves nothing behind.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "platform/confined_folder.h"

namespace brisklet {

struct UnpackedEntry {
  std::vector<std::string> parts;  // the cleaned path below the destination
  std::string stored_name;         // as the archive names it, to tell a failure
  bool folder = false;
  HeldEntry held;  // a file's bytes as stored, when they are at hand
  FileStamp stamp;
};

// How files reach their names: unnamed when the destination allows it.
enum class FilePlacing { unnamed_when_possible, always_renamed };

class EntryWriter {
 public:
  // Takes over the folder handle (from open_confined_root); with no_file every entry fails.
  explicit EntryWriter(FileHandle destination, FilePlacing placing = FilePlacing::unnamed_when_possible);
  ~EntryWriter();  // writes what is queued, then stops
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  // Queues the entry; waits while much is queued already. Called from one thread.
  void add(UnpackedEntry entry);
  // For a file too large to hold: once the queues are written, writes it on
  // the calling thread with `fill` writing its bytes to the file given.
  void write_now(const UnpackedEntry& entry, const std::function<bool(FileHandle file)>& fill);
  // Waits until what is queued is written; the stored names of the entries
  // given so far that are not in place whole.
  std::vector<std::string> not_written();

 private:
  void wait_for_queues();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brisklet
