#include "platform/keyring.h"

// clang-format off
#include <windows.h>  // first: wincred.h needs its types
#include <wincred.h>
// clang-format on

#include <charconv>

#include "platform/windows/wide_text.h"

namespace brisklet {
namespace {

// What one credential may hold by the oldest documented limit (newer
// systems allow more); a longer secret, such as a refresh token, is split
// over several, never cut.
constexpr size_t part_bytes = 512;
// The first credential says how many parts there are, so a lookup never
// returns a secret missing its end, nor one with the end of an older one.
constexpr size_t most_parts = 64;

std::wstring target_of(const std::string& entry_id, size_t part) {
  std::wstring target = L"Brisklet/" + wide(entry_id);
  if (part > 0) target += L"#" + std::to_wstring(part);
  return target;
}

bool write_part(const std::string& entry_id, size_t part, const std::string& bytes, const std::wstring& label) {
  const std::wstring target = target_of(entry_id, part);
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = const_cast<wchar_t*>(target.c_str());
  credential.Comment = const_cast<wchar_t*>(label.c_str());
  credential.CredentialBlobSize = DWORD(bytes.size());
  credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  credential.UserName = const_cast<wchar_t*>(L"Brisklet");
  return CredWriteW(&credential, 0);
}

std::optional<std::string> read_part(const std::string& entry_id, size_t part) {
  CREDENTIALW* credential = nullptr;
  if (!CredReadW(target_of(entry_id, part).c_str(), CRED_TYPE_GENERIC, 0, &credential)) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
  CredFree(credential);
  return bytes;
}

void remove_parts_from(const std::string& entry_id, size_t first) {
  for (size_t part = first; part < most_parts; ++part)
    if (!CredDeleteW(target_of(entry_id, part).c_str(), CRED_TYPE_GENERIC, 0) && part > 0) break;
}

}  // namespace

// The first part, written last, is "count\n" and the secret's first bytes;
// the parts after it go first, so a failed store leaves the old count.
bool keyring_store_at(const std::string& entry_id, const std::string& value, const std::string& label) {
  const size_t room = part_bytes - (std::to_string(most_parts).size() + 1);
  const size_t parts = value.size() <= room ? 1 : 1 + (value.size() - room + part_bytes - 1) / part_bytes;
  if (parts > most_parts) return false;
  const std::wstring wide_label = wide(label);
  for (size_t part = 1; part < parts; ++part)
    if (!write_part(entry_id, part, value.substr(room + (part - 1) * part_bytes, part_bytes), wide_label)) return false;
  if (!write_part(entry_id, 0, std::to_string(parts) + "\n" + value.substr(0, room), wide_label)) return false;
  remove_parts_from(entry_id, parts);  // the tail of a longer secret stored before
  return true;
}

std::optional<std::string> keyring_lookup(const std::string& entry_id) {
  const std::optional<std::string> first = read_part(entry_id, 0);
  const size_t line = first ? first->find('\n') : std::string::npos;
  size_t parts = 0;
  if (line == std::string::npos ||
      std::from_chars(first->data(), first->data() + line, parts).ptr != first->data() + line)
    return std::nullopt;
  if (parts == 0 || parts > most_parts) return std::nullopt;
  std::string value = first->substr(line + 1);
  for (size_t part = 1; part < parts; ++part) {
    const std::optional<std::string> more = read_part(entry_id, part);
    if (!more) return std::nullopt;
    value += *more;
  }
  return value;
}

void keyring_remove(const std::string& entry_id) { remove_parts_from(entry_id, 0); }

}  // namespace brisklet
