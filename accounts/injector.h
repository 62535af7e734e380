#pragma once
// The agent that points the game at a third-party account server: one jar
// under .minecraft, fetched once from its release list and checked against
// the SHA-256 the list gives.
#include <string>
#include <vector>

#include "base/addresses.h"
#include "base/dir_layout.h"

namespace brisklet {

Path injector_jar();  // .minecraft/authlib-injector.jar

// The jar's path once it is in place; empty when it is missing and cannot be
// fetched whole.
Path ensure_injector(const Addresses& addresses);

// The game's options for the agent, placed before the main class.
std::vector<std::string> injector_arguments(const Path& jar, const std::string& root, const std::string& metadata);

}  // namespace brisklet
