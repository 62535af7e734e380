#pragma once
// The programs a loader installer of the current form runs to make the
// files it does not ship (patched game jars, mappings): its `processors`,
// each a jar among the libraries run with Java, its arguments taken from
// the installer's data. What each one makes is checked by the SHA-1s the
// profile gives, and one whose outputs are already in place is not run.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "updates/installer_data.h"

namespace brisklet {

struct ProcessorRun {
  std::string label;                  // the loader's name, for the messages
  std::function<std::string()> java;  // asked once, when a processor must run; "" for none
  Path folder;                        // their working folder
  Path log;                           // their output, appended
};

// Runs, in order, each processor whose `sides` include the client (or that
// names none): its jar's Main-Class, the jar and its `classpath` as the class
// path, its `args` substituted. After each, every output (a file below the
// libraries folder, with its SHA-1) must be in place; a wrong one is removed.
// "" when all are done, else what the player is told, naming the step and,
// for a program that failed, the log.
std::string run_processors(const nlohmann::ordered_json& processors, const InstallerData& data,
                           const ProcessorRun& run);

}  // namespace brisklet
