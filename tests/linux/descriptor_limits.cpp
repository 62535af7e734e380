/*
 * Makes descriptors scarce while an object lives. OpenFileLimit lowers the process's soft limit
 * and its destructor puts the saved one back; SpareDescriptors builds on it, filling the free
 * numbers and then releasing as many as should stay spare.
 */
#include "descriptor_limits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace brisklet::test {
namespace {

size_t highest_open() {
  size_t highest = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
    highest = std::max(highest, size_t(std::stoul(e.path().filename().string())));
  return highest;
}

}  // namespace

struct OpenFileLimit::Saved {
  rlimit limit{};
};

OpenFileLimit::OpenFileLimit(size_t most) : saved_(std::make_unique<Saved>()) {
  ::getrlimit(RLIMIT_NOFILE, &saved_->limit);
  rlimit lower = saved_->limit;
  // The hard limit stays, so the old soft limit can be restored without privilege.
  lower.rlim_cur = std::min(rlim_t(most), saved_->limit.rlim_cur);
  EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lower), 0);
}

OpenFileLimit::~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_->limit); }

bool OpenFileLimit::works() { return true; }

struct SpareDescriptors::Taken {
  // The limit is one above the highest usable number: with 5 the highest open and 2 spare it is 8.
  explicit Taken(size_t spare) : limit(highest_open() + 1 + spare) {}
  OpenFileLimit limit;
  std::vector<int> descriptors;
  void release_last() {
    ::close(descriptors.back());
    descriptors.pop_back();
  }
};

SpareDescriptors::SpareDescriptors(size_t spare) : taken_(std::make_unique<Taken>(spare)) {
  // Gaps below the highest number are filled too, until open fails.
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_->descriptors.push_back(fd);
  for (size_t i = 0; i < spare && !taken_->descriptors.empty(); ++i) taken_->release_last();
}

SpareDescriptors::~SpareDescriptors() {
  while (!taken_->descriptors.empty()) taken_->release_last();
}

}  // namespace brisklet::test
