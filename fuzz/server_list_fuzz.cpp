// The server-list parser takes whatever the network hands it: it must cut any
// bytes into records without crashing, leave out empty records, and give
// every field as valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text_codec.h"
#include "updates/server_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const brisklet::ServerRecord& record : brisklet::parse_server_list(bytes)) {
    if (record.empty() || (record.size() == 1 && record[0].empty())) __builtin_trap();
    for (const std::string& field : record)
      if (!brisklet::is_valid_utf8(field)) __builtin_trap();
  }
  return 0;
}
