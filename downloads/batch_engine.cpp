#include "downloads/batch_engine.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "downloads/curl_session.h"
#include "downloads/file_sink.h"
#include "downloads/sha1_digest.h"
#include "platform/file_io.h"

namespace brisklet {
namespace {

constexpr int extra_tries = 2;

const std::vector<std::string> request_lines = {"Accept: */*", "Accept-Language: zh-cn", "Pragma: no-cache",
                                                "Cache-Control: no-cache"};

// One file on its way: its handle, its temporary file and its running digests.
struct Job {
  const BatchItem* item = nullptr;
  int tries_left = extra_tries;
  bool on_fallback = false;
  CurlEasy easy;
  CurlList headers;
  Path temp;
  FileSink sink;
  RunningDigest sha1, sha512;
  const BatchEvents* events = nullptr;
  const RequestLimits* limits = nullptr;
  LimitWatch watch;
};

// Opens a fresh temporary file and handle for the job; false (with nothing
// left behind) when impossible.
bool try_begin(Job& job, CURLM* multi);

bool begin(Job& job, CURLM* multi) {
  if (try_begin(job, multi)) return true;
  job.easy.reset();
  if (job.sink.file != no_file) {
    close_written(job.sink.file);
    std::error_code ec;
    std::filesystem::remove(job.temp, ec);
  }
  job.sink.file = no_file;
  return false;
}

bool try_begin(Job& job, CURLM* multi) {
  std::error_code ec;
  std::filesystem::create_directories(job.item->target.parent_path(), ec);
  const TemporaryFile temp = create_temporary_sibling(job.item->target);
  job.temp = temp.path;
  job.sink.file = temp.file;
  if (temp.file == no_file) return false;
  // A file is hashed only for the digests it must meet: hashing is a good part of a batch's CPU.
  job.sha1 = job.item->sha1s.empty() ? nullptr : new_sha1_digest();
  job.sha512 = job.item->sha512.empty() ? nullptr : new_sha512_digest();
  job.easy = new_request(job.on_fallback ? job.item->fallback_url : job.item->url);
  if (!job.easy) return false;
  job.headers = header_list(request_lines);
  CURL* c = job.easy.get();
  curl().easy_setopt(c, CURLOPT_HTTPHEADER, job.headers.get());
  curl().easy_setopt(c, CURLOPT_PRIVATE, &job);
  job.watch.limits = *job.limits;
  if (job.item->size > 0) job.watch.limits.max_bytes = job.item->size;
  job.sink.max_bytes = job.watch.limits.max_bytes;
  job.sink.digests = {job.sha1.get(), job.sha512.get()};
  job.sink.on_bytes = nullptr;
  if (job.events->progress)
    job.sink.on_bytes = [&job](int64_t announced, int64_t, int64_t received) {
      job.events->progress(*job.item, announced, received);
    };
  attach_sink(c, job.sink, temp.file);
  watch_limits(c, job.watch);
  return curl().multi_add_handle(multi, c) == CURLM_OK;
}

// The body came to the item's size and digests, where it gives them.
bool meets_item(const Job& job) {
  const BatchItem& item = *job.item;
  if (item.size > 0 && job.sink.received != item.size) return false;
  if (!item.sha1s.empty() &&
      std::find(item.sha1s.begin(), item.sha1s.end(), digest_hex(job.sha1.get())) == item.sha1s.end())
    return false;
  return item.sha512.empty() || digest_hex(job.sha512.get()) == item.sha512;
}

enum class Verdict { done, retry, failed };

// Closes the job's transfer and judges it.
Verdict finish(Job& job, CURLM* multi, CURLcode code) {
  CURL* c = job.easy.get();
  long status = 0;
  curl_off_t announced = -1;
  curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl().easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  curl().multi_remove_handle(multi, c);
  job.easy.reset();
  flush_sink(job.sink);
  bool closed = close_written(job.sink.file);
  job.sink.file = no_file;
  const bool complete = closed && code == CURLE_OK && status >= 200 && status < 300 && !job.sink.write_failed &&
                        (announced < 0 || job.sink.received == announced) && meets_item(job);
  if (complete && move_into_place(job.temp, job.item->target)) return Verdict::done;
  std::error_code ec;
  std::filesystem::remove(job.temp, ec);
  // Server trouble and broken connections are worth another try; a missing
  // file, a wrong digest, or a body cut by the limits is not.
  const bool limited = job.sink.too_big || job.watch.too_slow || code == CURLE_FILESIZE_EXCEEDED;
  const bool broken = !limited && code != CURLE_OK && code != CURLE_WRITE_ERROR && (status == 0 || status / 100 == 2);
  const bool transient = status >= 500 || broken;
  if (transient && job.tries_left-- > 0) return Verdict::retry;
  if (job.on_fallback || job.item->fallback_url.empty()) return Verdict::failed;
  job.on_fallback = true;  // the other source may have what this one lacks, or the right bytes
  job.tries_left = extra_tries;
  return Verdict::retry;
}

// An item with copies failed for each of their names.
void list_failure(const BatchItem& item, std::vector<std::string>& failed) {
  if (item.copies.empty()) failed.push_back(item.name);
  for (const auto& copy : item.copies) failed.push_back(copy.first);
}

}  // namespace

std::vector<std::string> run_batch(const std::vector<BatchItem>& items, const BatchEvents& events, int parallel,
                                   const RequestLimits& limits) {
  std::vector<std::string> failed;
  if (!curl().loaded) {  // nothing can be fetched
    for (size_t i = 0; i < items.size(); ++i) {
      list_failure(items[i], failed);
      if (events.finished) events.finished(i + 1, items.size());
    }
    return failed;
  }
  CurlMulti multi(curl().multi_init());
  curl().multi_setopt(multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, long(parallel));
  std::deque<Job> jobs;  // stable addresses: handles point at their job
  std::vector<Job*> idle;
  size_t next = 0, finished = 0;
  const BatchItem* placed = nullptr;  // one file renamed into place, if any

  auto fail = [&](Job& job) {
    std::error_code ec;
    std::filesystem::remove(job.item->target, ec);  // an old file there is not the right one
    list_failure(*job.item, failed);
    if (events.finished) events.finished(++finished, items.size());
    idle.push_back(&job);
  };
  auto start_next = [&] {
    while (next < items.size() && jobs.size() - idle.size() < size_t(parallel)) {
      Job* job;
      if (idle.empty()) {
        job = &jobs.emplace_back();
      } else {
        job = idle.back();
        idle.pop_back();
      }
      job->item = &items[next++];
      job->tries_left = extra_tries;
      job->on_fallback = false;
      job->events = &events;
      job->limits = &limits;
      if (events.started) events.started(*job->item);
      if (!begin(*job, multi.get())) fail(*job);
    }
  };

  start_next();
  for (;;) {
    int running = 0;
    curl().multi_perform(multi.get(), &running);
    int left = 0;
    while (CURLMsg* msg = curl().multi_info_read(multi.get(), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* job = nullptr;
      curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
      switch (finish(*job, multi.get(), msg->data.result)) {
        case Verdict::done:
          // A copy that cannot be made is missing again next time, and fetched then.
          for (const auto& copy : job->item->copies) copy_file_into_place(job->item->target, copy.second);
          placed = job->item;
          if (events.finished) events.finished(++finished, items.size());
          idle.push_back(job);
          break;
        case Verdict::retry:
          if (!begin(*job, multi.get())) fail(*job);
          break;
        case Verdict::failed:
          fail(*job);
          break;
      }
    }
    start_next();
    if (jobs.size() == idle.size() && next == items.size()) break;  // every file judged
    curl().multi_perform(multi.get(), &running);                    // new handles connect now, not after the wait
    curl().multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
  // Files renamed into place reach the disk before the batch reports: one
  // flush for the whole batch costs far less than a flush of every file.
  if (placed) flush_file_system(placed->target.parent_path());
  return failed;
}

}  // namespace brisklet
