#include "shell/start_sequence.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/settings_store.h"
#include "platform/file_io.h"
#include "test_support.h"

using namespace brisklet;

namespace {

// Steps that record when they are called, in order; the update check may come from another thread.
struct Recorder {
  std::mutex lock;
  std::vector<std::string> calls;
  std::thread::id update_thread;
  bool servers_answer = true;
  void add(const std::string& name) {
    std::lock_guard g(lock);
    calls.push_back(name);
  }
  StartSteps steps() {
    StartSteps s;
    s.show_first_run_window = [this] { add("first_run"); };
    s.build_main_window = [this] { add("main_window"); };
    s.refresh_natives = [this] {
      add("natives");
      return servers_answer;
    };
    s.refresh_skins = [this] { add("skins"); };
    s.tell_servers_down = [this] { add("servers_down"); };
    s.check_sound_files_at_start = [this] { add("sounds"); };
    s.check_legacy_import = [this] { add("legacy_import"); };
    s.refresh_version_list = [this] { add("version_list"); };
    s.run_main_window = [this](int selected) { add("run " + std::to_string(selected)); };
    return s;
  }
};

}  // namespace

TEST(StartSequenceTest, TheStepsRunInOrderAndTheUpdateCheckOnAWorker) {
  test::TempRunDir run_dir;
  settings::write(settings::selected_version, "3");
  Recorder recorder;
  StartSteps steps = recorder.steps();
  std::promise<void> checked;
  steps.check_for_update = [&] {
    recorder.update_thread = std::this_thread::get_id();
    checked.set_value();
  };
  run_start_sequence(steps);
  checked.get_future().wait();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first_run", "main_window", "natives", "skins", "sounds",
                                                      "legacy_import", "version_list", "run 3"}));
  EXPECT_NE(recorder.update_thread, std::this_thread::get_id());
}

// With neither the update server nor its mirror answering, the player is told
// once, the skin refresh does not ask them again, and the start goes on.
TEST(StartSequenceTest, ServersThatDoNotAnswerAreToldOnceInPlaceOfTheSkinRefresh) {
  const std::pair<bool, std::vector<std::string>> cases[] = {
      {true, {"main_window", "natives", "skins", "sounds", "legacy_import", "version_list", "run 2"}},
      {false, {"main_window", "natives", "servers_down", "sounds", "legacy_import", "version_list", "run 2"}},
  };
  for (const auto& [servers_answer, calls] : cases) {
    test::TempRunDir run_dir;
    settings::write(settings::first_run, "假");
    settings::write(settings::selected_version, "2");
    Recorder recorder;
    recorder.servers_answer = servers_answer;
    run_start_sequence(recorder.steps());
    EXPECT_EQ(recorder.calls, calls) << servers_answer;
  }
}

TEST(StartSequenceTest, FirstRunSetupRunsOnlyWhileFirstRunIsTrueAndEmptyStepsAreSkipped) {
  test::TempRunDir run_dir;
  settings::write(settings::first_run, "假");
  Recorder recorder;
  run_start_sequence(recorder.steps());
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_EQ(recorder.calls.front(), "main_window");
  run_start_sequence(StartSteps{});
}

TEST(StartSequenceTest, StartRemovesWhatKilledSettingsWritersLeft) {
  test::TempRunDir run_dir;
  TemporaryFile left = create_temporary_sibling(cfg_file());
  ASSERT_NE(left.file, no_file);
  close_written(left.file);
  std::filesystem::last_write_time(left.path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  run_start_sequence(StartSteps{});
  EXPECT_FALSE(std::filesystem::exists(left.path));
}

TEST(StartSequenceTest, TheUpdateCheckWaitsUntilTheMainWindowStandsOpen) {
  test::TempRunDir run_dir;
  Recorder recorder;
  StartSteps steps = recorder.steps();
  std::promise<void> checked;
  steps.check_for_update = [&] {
    recorder.add("update_check");
    checked.set_value();
  };
  std::function<void()> on_open;
  steps.when_main_window_opened = [&](std::function<void()> fn) { on_open = std::move(fn); };
  steps.run_main_window = [&](int) {
    recorder.add("run");
    EXPECT_TRUE(on_open);
    if (on_open) on_open();  // the window's opening has played
  };
  run_start_sequence(steps);
  checked.get_future().wait();
  ASSERT_GE(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[recorder.calls.size() - 2], "run");
  EXPECT_EQ(recorder.calls.back(), "update_check");
}
