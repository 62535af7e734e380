#pragma once
// Starts an installed version as the launch button does, and reads what the
// test game recorded of how it was started.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launch/launch.h"
#include "platform/path_text.h"
#include "platform/system_name.h"
#include "test_support.h"

namespace brisklet::test {

// Starts `name` with the game's working directory `run_dir`; the recorded
// lines whose keys are among `keys` ("kind=…", "cwd=…", "classpath=…", one
// "arg=…" per argument), in order; nothing when no game started. Warnings
// the launch shows are added to `told` as "title/text".
inline std::vector<std::string> start_version(const std::string& name, const Addresses& addresses,
                                              const std::filesystem::path& run_dir, std::vector<std::string>& told,
                                              const std::vector<std::string>& keys = {"kind", "classpath", "arg"}) {
  LaunchPrompts prompts;
  prompts.selected_version = [name] { return name; };
  prompts.warn = [&told](const std::string& title, const std::string& text) { told.push_back(title + "/" + text); };
  prompts.ask = [](const std::string&, const std::string&) { return false; };
  prompts.fetch_files = [](const std::vector<BatchItem>& files) { run_batch(files); };
  prompts.open_settings = [] {};
  const std::filesystem::path output = run_dir / "game-output.txt";
  if (!launch_selected_version(addresses, prompts)) return {};
  for (int i = 0; i < 3000 && !std::filesystem::exists(output); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::vector<std::string> lines;
  std::istringstream recorded(read_bytes(output));
  for (std::string line; std::getline(recorded, line);)
    for (const std::string& key : keys)
      if (line.starts_with(key + "=")) lines.push_back(line);
  std::filesystem::remove(output);
  return lines;
}

// The "classpath=…" line the test game records for these libraries (paths
// below the libraries folder) and the jar of game version `version`, joined
// as this system joins a class path.
inline std::string recorded_class_path(const std::vector<std::string>& libraries, const std::string& version) {
  std::string line = "classpath=";
  for (const std::string& library : libraries)
    line += utf8_of_path(libraries_dir() / path_from_utf8(library)) + class_path_separator();
  return line + utf8_of_path(version_jar(version));
}

// A class path's entries, split at this system's separator; empty ones kept.
inline std::vector<std::string> class_path_entries(const std::string& class_path) {
  std::vector<std::string> entries;
  size_t start = 0;
  for (size_t end; (end = class_path.find(class_path_separator(), start)) != std::string::npos; start = end + 1)
    entries.push_back(class_path.substr(start, end - start));
  entries.push_back(class_path.substr(start));
  return entries;
}

}  // namespace brisklet::test
