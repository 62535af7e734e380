#include "net_test_support.h"

namespace brisklet::test {

int closed_port() {
  dev::DevServer server(std::filesystem::temp_directory_path().string());  // asked for nothing
  const int port = server.start();
  server.stop();  // listened once and closed: nothing listens there now
  return port;
}

}  // namespace brisklet::test
