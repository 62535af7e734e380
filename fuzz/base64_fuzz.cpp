// The password part of old login files. Any text decodes without harm, and
// what a standard encoder writes, with blanks and line ends strewn in, decodes
// to the bytes encoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "accounts/login_file.h"
#include "fuzz_check.h"

using brisklet::fuzz::check;

namespace {

std::string encode(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= uint8_t(bytes[i + 2]);
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    if (out.size() % 20 == 0) out += (group & 1) ? " " : "\r\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  check(brisklet::decode_base64(input).size() <= input.size(), "decoding never grows");
  check(brisklet::decode_base64(encode(input)) == input, "what is encoded decodes back");
  return 0;
}
