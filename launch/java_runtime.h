#pragma once
// Java runtimes downloaded from the vendor into .minecraft/runtime, one
// folder per component ("java-runtime-gamma", …). A runtime counts only once
// its marker is written, which is the installation's last step: a folder
// left half-done is finished by the next installation, never trusted.
#include <string>
#include <vector>

#include "base/addresses.h"
#include "launch/launch_prompts.h"

namespace brisklet {

// Where the vendor lists its runtimes.
std::string runtime_list_url(const Addresses& addresses);

// The java executable of the component's complete runtime, else "" (also for
// a name that is not a plain component name).
std::string runtime_java(const std::string& component);

// The java executables of every complete runtime.
std::vector<std::string> downloaded_javas();

// Installs the component's runtime for this machine: the list and the
// manifest (its SHA-1 checked) from the chosen download source, each file on
// the batch through `prompts.fetch_files` (the lzma form where offered,
// unpacked while the others download and checked on its decompressed bytes),
// the executable bits, the links (which stay inside the folder), then, with
// the files on disk, the marker. Files already in place with the right bytes
// are kept. The java executable, or "" when anything failed; the marker is
// then absent.
std::string install_runtime(const std::string& component, const Addresses& addresses, const LaunchPrompts& prompts);

}  // namespace brisklet
