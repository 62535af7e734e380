// The part of keyring.h that needs nothing of the system; the store itself
// lies in each system's folder.
#include "platform/keyring.h"

#include <random>

namespace brisklet {
namespace {

std::string new_entry_id() {
  std::random_device random;
  static const char hex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[random() % 16];
  return id;
}

}  // namespace

std::optional<std::string> keyring_store(const std::string& password) {
  const std::string id = new_entry_id();
  if (!keyring_store_at(id, password, "Brisklet 账号密码")) return std::nullopt;
  return id;
}

}  // namespace brisklet
