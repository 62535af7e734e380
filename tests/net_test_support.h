#pragma once
// A development server on 127.0.0.1 serving a fresh folder of test files.
#include "dev_server.h"
#include "test_support.h"

namespace brisklet::test {

class ServedFolder {
 public:
  ServedFolder() : server(folder.path().string()) {}
  void add(const std::string& name, const std::string& bytes) { write_bytes(folder.path() / name, bytes); }
  std::string url(const std::string& path) const { return server.base_url() + path; }

  TempRunDir folder;
  dev::DevServer server;
};

// A port on 127.0.0.1 where nothing listens.
int closed_port();

}  // namespace brisklet::test
