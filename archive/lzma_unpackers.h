#pragma once
// Files in the lzma form unpacked on two threads as they are handed over, so
// that unpacking overlaps the transfers of the files still to come, and each
// other; of the files waiting, the largest goes first. Each thread holds one
// decoder; what waits is only the names of files already on disk, so memory
// stays flat.
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "archive/lzma_unpack.h"

namespace brisklet {

// One file to unpack, as unpack_lzma_file takes it.
struct LzmaFile {
  Path from, to;
  LzmaExpected expected;
  unsigned mode = 0644;
};

// Hands a file to the unpackers; callable from any thread, also once they
// have finished, when the file is refused.
using HandLzmaFile = std::function<void(LzmaFile)>;

class LzmaUnpackers {
 public:
  LzmaUnpackers();
  ~LzmaUnpackers();  // finishes first, when not yet finished
  LzmaUnpackers(const LzmaUnpackers&) = delete;
  LzmaUnpackers& operator=(const LzmaUnpackers&) = delete;

  // The `from` of every file handed over is removed once done with: unpacked
  // into `to`, failed, or refused.
  HandLzmaFile hand() const;

  // Waits until every file handed over so far is done with, and refuses the
  // files handed later. The `to` of every file that landed, checked.
  std::vector<Path> finish();

 private:
  struct Queue;
  std::shared_ptr<Queue> queue_;  // shared with the handing functions, which may outlive this
  std::vector<std::thread> threads_;
};

}  // namespace brisklet
