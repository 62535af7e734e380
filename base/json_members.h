#pragma once
// Reading members of a manifest that may have any shape: a missing member or
// one of the wrong kind reads as nothing, never as an error.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace brisklet {

using Json = nlohmann::ordered_json;

// The member, or null when `object` is no object or lacks it.
inline const Json& member(const Json& object, const char* name) {
  static const Json none;
  if (!object.is_object()) return none;
  auto it = object.find(name);
  return it == object.end() ? none : *it;
}

// A string member's text, else "".
inline std::string text_member(const Json& object, const char* name) {
  const Json& value = member(object, name);
  return value.is_string() ? value.get<std::string>() : std::string();
}

// A "size" member that is a count of bytes, else -1.
inline int64_t size_member(const Json& object) {
  const Json& value = member(object, "size");
  return value.is_number_integer() && value.get<int64_t>() >= 0 ? value.get<int64_t>() : -1;
}

}  // namespace brisklet
