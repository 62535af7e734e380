#include "platform/game_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/run_directory.h"

extern char** environ;

namespace brisklet {
namespace {

std::vector<std::string> child_environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("APPDATA=", 0) != 0) env.emplace_back(*e);
  // The game looks for its data folder below APPDATA.
  env.push_back("APPDATA=" + run_directory().string() + "/");
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

bool start_game_process(const std::vector<std::string>& argv_texts) {
  if (argv_texts.empty()) return false;
  std::vector<std::string> args = argv_texts;
  std::vector<std::string> env = child_environment();
  std::vector<char*> argv = pointers(args), envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, run_directory().c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // Reap the game when it ends, should the launcher still be running then.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace brisklet
