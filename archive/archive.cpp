#include "archive/archive.h"

#include <algorithm>
#include <ctime>
#include <string_view>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/entry_writer.h"
#include "base/name_safety.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

constexpr uint16_t extended_time_tag = 0x5455;

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> split_name(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (is_separator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// mktime reads the time-zone file on every call, and an archive's entries
// mostly share a few stamps: the last conversion is kept.
struct LocalTimeCache {
  uLong dos_date = 0;
  time_t seconds = 0;
  bool filled = false;
};

time_t local_seconds(const unz_file_info64& info, LocalTimeCache& cache) {
  if (cache.filled && cache.dos_date == info.dosDate) return cache.seconds;
  std::tm t{};
  t.tm_year = int(info.tmu_date.tm_year) - 1900;
  t.tm_mon = int(info.tmu_date.tm_mon);
  t.tm_mday = int(info.tmu_date.tm_mday);
  t.tm_hour = int(info.tmu_date.tm_hour);
  t.tm_min = int(info.tmu_date.tm_min);
  t.tm_sec = int(info.tmu_date.tm_sec);
  t.tm_isdst = -1;
  cache = {info.dosDate, std::mktime(&t), true};
  return cache.seconds;
}

// The entry's times: the DOS stamp, or the extended Unix stamps when present.
FileStamp entry_times(const unz_file_info64& info, std::string_view extra, LocalTimeCache& cache) {
  FileStamp times;
  times.modify_seconds = local_seconds(info, cache);
  times.access_seconds = times.modify_seconds;
  for (size_t pos = 0; pos + 4 <= extra.size();) {
    uint16_t tag = uint8_t(extra[pos]) | uint8_t(extra[pos + 1]) << 8;
    uint16_t size = uint8_t(extra[pos + 2]) | uint8_t(extra[pos + 3]) << 8;
    if (pos + 4 + size > extra.size()) break;
    if (tag == extended_time_tag && size >= 5) {
      const char* d = extra.data() + pos + 4;
      uint8_t flags = uint8_t(d[0]);
      auto read32 = [&](int at) {
        return int32_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8 | uint8_t(d[at + 2]) << 16 |
                       uint32_t(uint8_t(d[at + 3])) << 24);
      };
      int at = 1;
      if (flags & 1) times.modify_seconds = read32(at), at += 4;
      if ((flags & 2) && at + 4 <= size)
        times.access_seconds = read32(at);
      else
        times.access_seconds = times.modify_seconds;
    }
    pos += 4 + size;
  }
  return times;
}

// Permission bits: the Unix mode when the archive was made on Unix, else
// read-only from the DOS attribute.
unsigned entry_mode(const unz_file_info64& info) {
  if ((info.version >> 8) == made_on_unix && (info.external_fa >> 16) != 0)
    return unsigned((info.external_fa >> 16) & 0777);
  return (info.external_fa & 0x01) ? 0444 : 0644;
}

// Buffers reused from entry to entry.
struct Scratch {
  std::string name = std::string(4096, '\0');
  std::vector<char> extra = std::vector<char>(65536);
  std::vector<char> data = std::vector<char>(256 * 1024);
  LocalTimeCache times;
};

bool inflate_to(unzFile zip, FileHandle file, std::vector<char>& buffer) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  bool ok = true;
  for (;;) {
    int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!write_all(file, buffer.data(), size_t(n))) {
      ok = false;
      break;
    }
  }
  return unzCloseCurrentFile(zip) == UNZ_OK && ok;  // a CRC mismatch fails here
}

// The entry's stored name, sized from the entry: ZIP allows 65,535 bytes.
bool read_entry(unzFile zip, unz_file_info64& info, Scratch& s) {
  for (;;) {
    if (unzGetCurrentFileInfo64(zip, &info, s.name.data(), uLong(s.name.size()), s.extra.data(), uLong(s.extra.size()),
                                nullptr, 0) != UNZ_OK)
      return false;
    if (info.size_filename < s.name.size()) break;
    s.name.resize(info.size_filename + 1);
  }
  return true;
}

// Entries up to this size are held and inflated on the writer's threads;
// larger ones are inflated here and written as they inflate. Deflate never
// stores much more than the data, so a held entry claiming a far larger
// stored size is streamed and bounded by minizip.
constexpr uint64_t held_entry_size = 1 << 20;

bool held_in_memory(const unz_file_info64& info) {
  return info.uncompressed_size <= held_entry_size && info.compressed_size <= held_entry_size + held_entry_size / 8;
}

// What one archive's entries have come to so far.
struct Tally {
  uint64_t written = 0;  // bytes the chosen files unpack to
  size_t chosen = 0;
  UnpackResult result;
};

// False when the entry cannot be read at all. A chosen entry left out for its
// name, its kind or its size is told in the tally; a queued one that fails
// later is told by the writer.
bool extract_current(unzFile zip, EntryWriter& writer, Scratch& scratch, const EntryChoice& choose, Tally& tally) {
  unz_file_info64 info{};
  if (!read_entry(zip, info, scratch)) return false;
  std::string stored(scratch.name.data(), info.size_filename);
  const std::string cleaned = safe_entry_name(stored);
  // The chosen name is cleaned again: it too must stay below the folder.
  const std::string name = cleaned.empty() || !choose ? cleaned : safe_entry_name(choose(cleaned));
  if (!cleaned.empty() && name.empty()) return true;
  ++tally.chosen;
  auto left_out = [&] {
    tally.result.not_landed.push_back(std::move(stored));
    return true;
  };
  if (name.empty() || is_link_entry(info)) return left_out();
  UnpackedEntry entry;
  entry.parts = split_name(name);
  if (entry.parts.size() > most_entry_name_parts) return left_out();
  entry.folder = is_separator(stored.back());
  entry.stored_name = stored;
  if (entry.folder) {
    writer.add(std::move(entry));
    return true;
  }
  // minizip never inflates past the size the directory declares, and a held
  // entry must inflate to exactly that size, so the declared size is what
  // the entry can cost.
  if (!archive_entry_allowed(info.uncompressed_size, info.compressed_size, tally.written)) return left_out();
  tally.written += info.uncompressed_size;
  entry.stamp = entry_times(info, std::string_view(scratch.extra.data(), info.size_file_extra), scratch.times);
  entry.stamp.mode = entry_mode(info);
  if (!held_in_memory(info)) {
    writer.write_now(entry, [&](FileHandle file) { return inflate_to(zip, file, scratch.data); });
    return true;
  }
  if (!read_held_entry(zip, info, entry.held)) return left_out();
  writer.add(std::move(entry));
  return true;
}

}  // namespace

bool archive_entry_allowed(uint64_t size, uint64_t compressed_size, uint64_t written_before) {
  if (size > most_unpacked_in_all - std::min(written_before, most_unpacked_in_all)) return false;
  return size <= freely_expanding_size || size / most_expansion_ratio <= compressed_size;
}

namespace {

UnpackResult unpack_opened(const Path& folder, unzFile zip, const EntryChoice& choose) {
  Tally tally;
  if (!zip) return tally.result;
  {
    // A folder that cannot be opened fails every entry, and each is told.
    EntryWriter writer(open_confined_root(folder));
    Scratch scratch;
    bool every_entry_read = true;
    int rc = unzGoToFirstFile(zip);
    for (; rc == UNZ_OK; rc = unzGoToNextFile(zip))
      every_entry_read = extract_current(zip, writer, scratch, choose, tally) && every_entry_read;
    std::vector<std::string> failed = writer.not_written();
    tally.result.not_landed.insert(tally.result.not_landed.end(), std::make_move_iterator(failed.begin()),
                                   std::make_move_iterator(failed.end()));
    tally.result.read_whole = every_entry_read && rc == UNZ_END_OF_LIST_OF_FILE;
  }
  unzClose(zip);
  UnpackResult& result = tally.result;
  std::sort(result.not_landed.begin(), result.not_landed.end());
  result.landed = tally.chosen - std::min(tally.chosen, result.not_landed.size());
  return result;
}

}  // namespace

UnpackResult UnpackArchive(const Path& folder, const Path& archive, const EntryChoice& choose) {
  return unpack_opened(folder, open_archive(archive), choose);
}

UnpackResult UnpackArchiveBytes(const Path& folder, std::string_view bytes, const EntryChoice& choose) {
  return unpack_opened(folder, open_archive_bytes(bytes), choose);
}

}  // namespace brisklet
