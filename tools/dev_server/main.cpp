// The development server as a program: brisklet_dev_server FOLDER [PORT [DELAY_MS]]
// (PORT 0: a free one; DELAY_MS before every answer begins)
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "dev_server.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [PORT [DELAY_MS]]\n", argv[0]);
    return 2;
  }
  brisklet::dev::DevServer server(argv[1]);
  if (argc > 3) server.set_answer_delay(std::atoi(argv[3]));
  int port = server.start(argc > 2 ? std::atoi(argv[2]) : 0);
  if (port == 0) {
    std::fprintf(stderr, "cannot listen\n");
    return 1;
  }
  std::printf("serving %s on %s\n", argv[1], server.base_url().c_str());
  std::fflush(stdout);
  sigset_t wait_for;
  sigemptyset(&wait_for);
  sigaddset(&wait_for, SIGTERM);
  sigaddset(&wait_for, SIGINT);
  sigprocmask(SIG_BLOCK, &wait_for, nullptr);
  int signal_number = 0;
  sigwait(&wait_for, &signal_number);
  return 0;
}
