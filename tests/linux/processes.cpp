/*
 * Starts programs and reduces their end to one number: the exit code, or -1 after a failed start,
 * a failed wait or a death by signal. A failed start's -1 can go straight into wait_for.
 */
#include "processes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brisklet::test {

StartedProgram start_program(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

int wait_for(StartedProgram program) {
  int status = 0;
  if (program <= 0 || ::waitpid(pid_t(program), &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run_through_hand_over(const std::vector<std::string>& arguments) { return wait_for(start_program(arguments)); }

bool running_with_every_right() { return ::geteuid() == 0; }

int as_ordinary_user(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, since giving up root takes away the right to change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);  // nobody
    ::_exit(check());
  }
  const int code = wait_for(child);
  // 100 also covers a child that ended without an exit code.
  return code < 0 ? 100 : code;
}

}  // namespace brisklet::test
