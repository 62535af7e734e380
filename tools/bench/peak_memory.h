#pragma once
// The process's memory: peak resident, and private (what this process alone
// holds: its own pages, not the shared libraries' shared pages), in KB; -1
// when unknown.
#include <fstream>
#include <string>

inline long status_kb(const char* file, const std::string& field) {
  std::ifstream status(file);
  std::string line;
  long sum = -1;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) sum = (sum < 0 ? 0 : sum) + std::stol(line.substr(field.size()));
  return sum;
}

inline long peak_rss_kb() { return status_kb("/proc/self/status", "VmHWM:"); }

inline long private_kb() {
  long clean = status_kb("/proc/self/smaps_rollup", "Private_Clean:");
  long dirty = status_kb("/proc/self/smaps_rollup", "Private_Dirty:");
  return clean < 0 || dirty < 0 ? -1 : clean + dirty;
}
