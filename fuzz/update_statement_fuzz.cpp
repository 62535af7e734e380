// The signed statement of a launcher update, read strictly: nothing may
// throw, and a statement it accepts is exactly the five lines it describes
// (or the four of the first form, which is Linux's), with a version that is
// a finite number, the system, the machine and the SHA-256 as the text gives
// them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "updates/update_statement.h"

using namespace brisklet;
using brisklet::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<UpdateStatement> statement = read_update_statement(text);
  if (!statement) return 0;
  const bool first_form = text.starts_with("format=brisklet-update-1\n");
  const std::string head = first_form ? "format=brisklet-update-1\nversion=" : "format=brisklet-update-2\nversion=";
  const std::string tail = (first_form ? "" : "\nos=" + statement->os) + "\nmachine=" + statement->machine +
                           "\nsha256=" + statement->sha256 + "\n";
  check(text.size() > head.size() + tail.size() && text.starts_with(head) && text.ends_with(tail),
        "the statement is its lines");
  check(!first_form || statement->os == "linux", "the first form is Linux's");
  const std::string version = text.substr(head.size(), text.size() - head.size() - tail.size());
  check(version.find_first_not_of("0123456789.") == std::string::npos && version.find('.') == version.rfind('.'),
        "the version is digits with at most one point");
  check(std::isfinite(statement->version) && statement->version >= 0, "the version is a finite number");
  for (const std::string* name : {&statement->os, &statement->machine})
    check(!name->empty() && name->find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos,
          "the system and the machine are plain names");
  check(statement->sha256.size() == 64 && statement->sha256.find_first_not_of("0123456789abcdef") == std::string::npos,
        "the SHA-256 is 64 lower-case hex digits");
  return 0;
}
