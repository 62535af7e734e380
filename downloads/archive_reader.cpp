#include "downloads/archive_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace brisklet {
namespace {

constexpr size_t buffer_size = 256 * 1024;

struct Reader {
  int fd = -1;
  uint64_t size = 0;          // of the archive
  uint64_t position = 0;      // where the next read starts
  uint64_t buffer_start = 0;  // archive offset of buffer[0]
  size_t buffered = 0;        // valid bytes in buffer
  bool failed = false;
  std::vector<char> buffer = std::vector<char>(buffer_size);
};

voidpf open_file(voidpf, const void* path, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  int fd = ::open(static_cast<const char*>(path), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  auto* reader = new Reader;
  reader->fd = fd;
  reader->size = uint64_t(st.st_size);
  return reader;
}

uLong read_file(voidpf, voidpf stream, void* out, uLong size) {
  auto* r = static_cast<Reader*>(stream);
  auto* to = static_cast<char*>(out);
  uLong done = 0;
  while (done < size) {
    if (r->position >= r->buffer_start && r->position < r->buffer_start + r->buffered) {
      const size_t at = size_t(r->position - r->buffer_start);
      const size_t n = std::min<size_t>(size - done, r->buffered - at);
      std::memcpy(to + done, r->buffer.data() + at, n);
      done += n;
      r->position += n;
      continue;
    }
    // Large reads bypass the buffer; small ones refill it from here on.
    const bool direct = size - done >= buffer_size;
    char* into = direct ? to + done : r->buffer.data();
    const ssize_t n = ::pread(r->fd, into, direct ? size - done : buffer_size, off_t(r->position));
    if (n < 0) r->failed = true;
    if (n <= 0) break;
    if (direct) {
      done += uLong(n);
      r->position += uint64_t(n);
    } else {
      r->buffer_start = r->position;
      r->buffered = size_t(n);
    }
  }
  return done;
}

uLong write_file(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T tell_file(voidpf, voidpf stream) { return static_cast<Reader*>(stream)->position; }

long seek_file(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* r = static_cast<Reader*>(stream);
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      r->position = offset;
      return 0;
    case ZLIB_FILEFUNC_SEEK_CUR:
      r->position += offset;
      return 0;
    case ZLIB_FILEFUNC_SEEK_END:
      r->position = r->size + offset;
      return 0;
  }
  return -1;
}

int close_file(voidpf, voidpf stream) {
  auto* r = static_cast<Reader*>(stream);
  int rc = ::close(r->fd);
  delete r;
  return rc;
}

int test_error(voidpf, voidpf stream) { return static_cast<Reader*>(stream)->failed ? 1 : 0; }

}  // namespace

unzFile open_archive(const Path& archive) {
  zlib_filefunc64_def functions{open_file, read_file,  write_file, tell_file,
                                seek_file, close_file, test_error, nullptr};
  return unzOpen2_64(archive.c_str(), &functions);
}

}  // namespace brisklet
