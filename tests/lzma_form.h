#pragma once
// The lzma form of bytes, made by liblzma's own encoder in the "lzma alone"
// form the vendor's files have (as `xz --format=lzma` writes it),
// independently of the launcher's code under test.
#include <lzma.h>

#include <cstdint>
#include <string>

namespace brisklet::test {

inline std::string lzma_form(const std::string& bytes) {
  lzma_options_lzma options;
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_lzma_preset(&options, 6) || lzma_alone_encoder(&stream, &options) != LZMA_OK) return "";
  std::string out;
  stream.next_in = reinterpret_cast<const uint8_t*>(bytes.data());
  stream.avail_in = bytes.size();
  for (lzma_ret ret = LZMA_OK; ret == LZMA_OK;) {
    uint8_t buffer[65536];
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    ret = lzma_code(&stream, LZMA_FINISH);
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
    if (ret != LZMA_OK && ret != LZMA_STREAM_END) out.clear();
  }
  lzma_end(&stream);
  return out;
}

}  // namespace brisklet::test
