/*
 * Changes a file's bytes while somebody's open of it is still waiting. The constructor watches a
 * folder's direct children and hands the fanotify group to a Watcher, whose thread passes the
 * bytes to the Change callback, writes back what it returns and allows the open. If the group or
 * the mark is denied, watcher_ stays empty and no open is held.
 */
#include "held_opens.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <thread>

namespace brisklet::test {
namespace {

std::string bytes_of(int file) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::pread(file, buffer, sizeof buffer, off_t(bytes.size()))) > 0;) bytes.append(buffer, size_t(n));
  return bytes;
}

void replace_bytes(int file, const std::string& bytes) {
  // Truncating first keeps a shorter replacement from leaving an old tail.
  EXPECT_TRUE(::ftruncate(file, 0) == 0 && ::pwrite(file, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));
}

}  // namespace

// Permission events: the kernel holds each open until the watcher answers,
// and hands it a descriptor of its own, open for reading and writing.
struct HeldOpens::Watcher {
  Watcher(int group, Change change) : group(group), change(std::move(change)), thread([this] { answer_opens(); }) {}
  ~Watcher() {
    // Wakes the endless poll; the descriptors close only after the thread has ended.
    eventfd_write(stop, 1);
    thread.join();
    ::close(group);
    ::close(stop);
  }

  void answer_opens() {
    pollfd waits[] = {{group, POLLIN, 0}, {stop, POLLIN, 0}};
    alignas(fanotify_event_metadata) char buffer[4096];
    while (::poll(waits, 2, -1) > 0 && !(waits[1].revents & POLLIN)) {
      ssize_t length = ::read(group, buffer, sizeof buffer);
      for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, length);
           event = FAN_EVENT_NEXT(event, length)) {
        if (event->fd < 0) continue;
        // Must precede the answer, so that the opener finds the new bytes.
        if (const std::optional<std::string> other = change(bytes_of(event->fd))) replace_bytes(event->fd, *other);
        const fanotify_response allow{event->fd, FAN_ALLOW};
        EXPECT_EQ(::write(group, &allow, sizeof allow), ssize_t(sizeof allow));
        ::close(event->fd);
      }
    }
  }

  const int group;
  const int stop = eventfd(0, EFD_CLOEXEC);
  const Change change;
  // Declared last, because the thread uses the members above as soon as it starts.
  std::thread thread;
};

HeldOpens::HeldOpens(const std::filesystem::path& folder, Change change) {
  // Permission events need this class.
  const int group = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDWR | O_LARGEFILE);
  if (group < 0) return;
  if (fanotify_mark(group, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
    ::close(group);
    return;
  }
  watcher_ = std::make_unique<Watcher>(group, std::move(change));
}

HeldOpens::~HeldOpens() = default;

}  // namespace brisklet::test
