#pragma once
// A lock that processes (and threads) take turns under, held on a file.
#include <filesystem>
#include <functional>

namespace brisklet {

// Runs `work` while holding the exclusive lock on `lock_file` (created when
// missing) and returns its result; false, without running it, when the lock
// cannot be had.
bool with_exclusive_lock(const std::filesystem::path& lock_file, const std::function<bool()>& work);

}  // namespace brisklet
