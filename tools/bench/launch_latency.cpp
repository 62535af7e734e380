// bench_launch_latency RUNDIR RECORDING_JAVA FAST_JAVA RUNS: the launch button
// to the spawned Java, everything in place, for a modern version ("1.20.1")
// and an old-form one ("1.7.10") in turns. The recording Java runs once per
// version first and its argument list is checked; that first launch reads
// every file once, and prints "first version wall_ms cpu_ms". The timed runs
// spawn a Java stand-in that ends at once. Prints "version wall_ms cpu_ms" per
// timed run.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "base/addresses.h"
#include "base/dir_layout.h"
#include "platform/file_io.h"
#include "base/settings_store.h"
#include "launch/launch_window.h"
#include "shell/startup_window.h"

namespace {

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool command_has(const std::string& recorded, const std::string& piece) {
  return recorded.find("\n" + piece + "\n") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  brisklet::set_run_directory(argv[1]);
  brisklet::start_toolkit(argc, argv);
  const brisklet::Addresses addresses = brisklet::addresses_on("http://127.0.0.1:9");
  const tk::WindowId window = tk::create_window(0, "bench");
  const tk::ControlId list = tk::add_drop_down(window, {0, 0, 100, 20});
  const std::string versions[] = {"1.20.1", "1.7.10"};
  for (const std::string& v : versions) tk::add_item(list, v);
  const brisklet::LaunchHost host{window, list, {}};
  namespace settings = brisklet::settings;

  // The commands first: each version once through the recording Java.
  settings::write(settings::java_path, argv[2]);
  for (int i = 0; i < 2; ++i) {
    tk::set_selected_index(list, i + 1);
    const brisklet::Path out = brisklet::run_directory() / "command.txt";
    std::filesystem::remove(out);
    const double cpu = cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    if (!brisklet::launch_from_window(addresses, host))
      return std::fprintf(stderr, "%s not started\n", versions[i].c_str()), 1;
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("first %s %.3f %.3f\n", versions[i].c_str(), wall, cpu_ms() - cpu);
    std::string recorded;
    for (int wait = 0; wait < 500 && recorded.find("\nend\n") == std::string::npos; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      recorded = "\n" + brisklet::read_file(out).value_or("");
    }
    const bool right = i == 0 ? command_has(recorded, "net.minecraft.client.main.Main") &&
                                    command_has(recorded, "--assetIndex") && command_has(recorded, "5") &&
                                    recorded.find("-Dlog4j.configurationFile=") != std::string::npos
                              : command_has(recorded, "net.minecraft.client.main.Main") &&
                                    command_has(recorded, "--assetIndex") && command_has(recorded, "legacy");
    if (!right) return std::fprintf(stderr, "unexpected command for %s:%s\n", versions[i].c_str(), recorded.c_str()), 1;
  }

  settings::write(settings::java_path, argv[3]);
  for (int run = 0; run < std::atoi(argv[4]); ++run)
    for (int i = 0; i < 2; ++i) {
      tk::set_selected_index(list, i + 1);
      const double cpu = cpu_ms();
      const auto start = std::chrono::steady_clock::now();
      if (!brisklet::launch_from_window(addresses, host)) return 1;
      const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::printf("%s %.3f %.3f\n", versions[i].c_str(), wall, cpu_ms() - cpu);
    }
  return 0;
}
