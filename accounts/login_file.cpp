#include "accounts/login_file.h"

#include "base/dir_layout.h"
#include "platform/file_io.h"
#include "platform/keyring.h"
#include "base/text_codec.h"

namespace brisklet {
namespace {

constexpr std::string_view keyring_marker = "keyring:";  // ":" is outside the Base64 alphabet

struct Fields {
  std::string email;
  std::string secret_part;
};

std::optional<Fields> read_fields() {
  auto bytes = read_file(login_file());
  if (!bytes) return std::nullopt;
  std::string text = gb18030_to_utf8(*bytes);
  // An e-mail address may hold "|"; the password part (Base64 or the keyring
  // marker) never does, so the last one separates them.
  size_t bar = text.rfind('|');
  if (bar == std::string::npos) return std::nullopt;
  return Fields{text.substr(0, bar), text.substr(bar + 1)};
}

std::optional<std::string> keyring_entry_of(const Fields& f) {
  if (f.secret_part.rfind(keyring_marker, 0) != 0) return std::nullopt;
  return f.secret_part.substr(keyring_marker.size());
}

}  // namespace

std::string decode_base64(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == ' ' || c == '\r' || c == '\n') continue;
    size_t value = alphabet.find(c);
    if (value == std::string::npos) break;
    buffer = (buffer << 6) | unsigned(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

std::optional<LoginDetails> read_login_file() {
  auto fields = read_fields();
  if (!fields) return std::nullopt;
  if (auto entry = keyring_entry_of(*fields)) {
    auto password = keyring_lookup(*entry);
    if (!password) return std::nullopt;
    return LoginDetails{fields->email, *password};
  }
  // The Windows build encoded the password's GBK bytes.
  return LoginDetails{fields->email, gb18030_to_utf8(decode_base64(fields->secret_part))};
}

bool save_login(const std::string& email, const std::string& password) {
  auto old = read_fields();
  auto entry = keyring_store(password);
  if (!entry) return false;
  std::error_code ec;
  std::filesystem::create_directories(login_file().parent_path(), ec);
  if (!replace_file(login_file(), utf8_to_gb18030(email + "|" + std::string(keyring_marker) + *entry))) {
    keyring_remove(*entry);
    return false;
  }
  if (old)
    if (auto old_entry = keyring_entry_of(*old)) keyring_remove(*old_entry);
  return true;
}

void delete_login() {
  if (auto fields = read_fields())
    if (auto entry = keyring_entry_of(*fields)) keyring_remove(*entry);
  std::error_code ec;
  std::filesystem::remove(login_file(), ec);
}

}  // namespace brisklet
