// The settings file: any bytes as brisklet.cfg. Whatever the file holds, a
// written key reads back, and writing it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ini_text.h"
#include "fuzz_check.h"

using brisklet::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const char* section = "BriskletNEW";
  const char* key = "游戏名字";
  brisklet::ini_lookup(file, section, key);
  const std::string once = brisklet::ini_assign(file, section, key, "玩家 1");
  check(brisklet::ini_lookup(once, section, key) == "玩家 1", "a written key reads back");
  check(brisklet::ini_assign(once, section, key, "玩家 1") == once, "writing the same value again changes nothing");
  return 0;
}
