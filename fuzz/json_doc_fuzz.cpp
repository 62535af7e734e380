// JSON documents with path queries: the first line is a path, the rest a
// document (manifests, login answers and version lists come from outside).
// A parsed document written out parses again to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/json_doc.h"
#include "fuzz_check.h"

using brisklet::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t line_end = input.find('\n');
  const std::string path = input.substr(0, line_end);
  const std::string text = line_end == std::string::npos ? std::string() : input.substr(line_end + 1);

  brisklet::JsonDoc doc;
  const bool parsed = doc.parse(text);
  doc.get_text(path);
  doc.get_text(path, true);
  doc.get_number(path);
  doc.length(path);
  doc.kind_of(path);
  doc.get_element_text(0, path);
  if (parsed) {
    brisklet::JsonDoc again;
    const std::string written = doc.root().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    check(again.parse(written), "a written document parses");
    check(again.root() == doc.root(), "a written document reads back the same");
  }
  return 0;
}
