#pragma once
// Starting a program on Windows the way both starters here need: by its
// path (never searched for), with its arguments quoted into one command
// line, handing it only the handles named.
#include <windows.h>

#include <string>
#include <vector>

namespace brisklet {

struct ChildStart {
  const wchar_t* environment = nullptr;  // a block of "NAME=value" texts; null: this process's
  const wchar_t* folder = nullptr;       // its current folder; null: this process's
  DWORD flags = 0;                       // creation flags besides the environment's
  // With `inherited` set, its standard handles, and no other handle of ours.
  HANDLE input = nullptr, output = nullptr, errors = nullptr;
  bool inherited = false;
};

// The started process's handle (the caller closes it), or null.
HANDLE start_child(const std::vector<std::string>& argv, const ChildStart& how);

}  // namespace brisklet
