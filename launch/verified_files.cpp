#include "launch/verified_files.h"


#include <algorithm>
#include <atomic>
#include <thread>

#include "base/ascii_case.h"
#include "base/path_text.h"
#include "downloads/sha1_digest.h"
#include "launch/digest_stamps.h"

namespace brisklet {
namespace {

struct Hashed {
  std::string sha1;                      // empty when the file could not be read
  std::optional<FileIdentity> identity;  // the file's, when it stayed the same while read
};

Hashed hash_file(const Path& file) {
  const OpenFile opened = open_for_reading(file);
  if (!opened.is_open()) return {};
  Hashed hashed;
  // Taken before the bytes are read: a change while they are read then shows
  // at the next start, never under a stamp of the bytes before it.
  const std::optional<FileIdentity> before = identity_of(opened);
  if (before) hashed.sha1 = sha1_open_file_hex(opened);
  if (identity_of(opened) == before) hashed.identity = before;
  return hashed;
}

// Hashes the files on as many threads as there are cores, up to four: a
// first start reads a version's whole set.
std::vector<Hashed> hash_files(const std::vector<Path>& files) {
  std::vector<Hashed> hashed(files.size());
  std::atomic<size_t> next = 0;
  auto work = [&] {
    for (size_t i; (i = next++) < files.size();) hashed[i] = hash_file(files[i]);
  };
  const size_t threads = std::min<size_t>(files.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  std::vector<std::jthread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  helpers.clear();  // joins them
  return hashed;
}

std::string stamp_key(const Path& target) { return utf8_of_path(target.lexically_relative(game_dir())); }

bool accepted(const std::vector<std::string>& sha1s, const std::string& sha1) {
  return std::any_of(sha1s.begin(), sha1s.end(), [&](const std::string& s) { return equal_ignoring_case(s, sha1); });
}

// Whether a stamp says that the file, unchanged since, matched a digest the
// manifest still names.
bool vouched_for(const FileCheck& file, const FileIdentity& identity, const DigestStamps& stamps) {
  const auto stamp = stamps.find(stamp_key(file.target));
  return stamp != stamps.end() && stamp->second.identity == identity && accepted(file.sha1s, stamp->second.sha1);
}

}  // namespace

std::vector<bool> files_in_place(const std::vector<FileCheck>& files, const Path& stamp_file) {
  std::vector<bool> in_place(files.size(), false);
  const bool any_digest = std::any_of(files.begin(), files.end(), [](const FileCheck& f) { return !f.sha1s.empty(); });
  const DigestStamps before = any_digest ? read_digest_stamps(stamp_file) : DigestStamps{};
  DigestStamps stamps = before;
  std::vector<size_t> to_hash;
  for (size_t i = 0; i < files.size(); ++i) {
    const FileCheck& file = files[i];
    const std::optional<FileIdentity> identity = identity_of(file.target);
    if (!identity || (file.size >= 0 && identity->size != file.size)) {
      stamps.erase(stamp_key(file.target));
      continue;
    }
    if (file.sha1s.empty() || vouched_for(file, *identity, before))
      in_place[i] = true;
    else
      to_hash.push_back(i);
  }

  std::vector<Path> targets;
  for (size_t i : to_hash) targets.push_back(files[i].target);
  const std::vector<Hashed> hashed = hash_files(targets);
  for (size_t k = 0; k < to_hash.size(); ++k) {
    const FileCheck& file = files[to_hash[k]];
    in_place[to_hash[k]] = !hashed[k].sha1.empty() && accepted(file.sha1s, hashed[k].sha1);
    if (in_place[to_hash[k]] && hashed[k].identity)
      stamps[stamp_key(file.target)] = {hashed[k].sha1, *hashed[k].identity};
    else
      stamps.erase(stamp_key(file.target));
  }
  if (stamps != before) write_digest_stamps(stamp_file, stamps);
  return in_place;
}

}  // namespace brisklet
