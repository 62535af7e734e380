// The test driver's scripts and records, the same on every implementation.
#include <deque>
#include <utility>

#include "toolkit/button_sets.h"
#include "toolkit/driver_hooks.h"
#include "toolkit/on_ui.h"
#include "toolkit/test_driver.h"

namespace tk {
bool animations_enabled = true;
}  // namespace tk

namespace tk::driver {
namespace {

// UI thread only, like every other toolkit state.
bool boxes_scripted = false;
// Taken from the front, one per box; once it is empty, boxes get their default answer.
std::deque<Answer> answers;
// Grows with each scripted box until reset clears it.
std::vector<ShownMessageBox> shown_boxes;
std::optional<std::string> next_file;
std::vector<std::pair<std::string, std::function<void(WindowId)>>> shown_hooks;

}  // namespace

std::optional<Answer> scripted_answer(const MessageBoxSpec& box) {
  if (!boxes_scripted) return std::nullopt;
  shown_boxes.push_back({box.title, box.text, box_button_texts(box), box.icon});
  if (answers.empty()) return default_answer(box);
  const Answer a = answers.front();
  answers.pop_front();
  // A scripted none stands for closing the box: a yes_no box without its own on_close then answers
  // no.
  return a == Answer::none ? close_answer(box) : a;
}

// The exchange empties the slot, so one set result serves one dialog.
std::optional<std::string> scripted_file_dialog() { return std::exchange(next_file, std::nullopt); }

// Runs at most one hook per showing, the earliest registered for exactly this title; two hooks for
// one title need two showings.
void window_shown(WindowId window, const std::string& title) {
  for (size_t i = 0; i < shown_hooks.size(); ++i) {
    if (shown_hooks[i].first != title) continue;
    auto fn = std::move(shown_hooks[i].second);
    // Removed before it is posted, so a hook that shows the same window again does not start
    // itself twice.
    shown_hooks.erase(shown_hooks.begin() + long(i));
    post([fn, window] { fn(window); });
    return;
  }
}

void script_message_boxes(std::vector<Answer> scripted) {
  // Capturing by reference works because run_on_ui does not return while the function is still
  // waiting to run.
  on_ui([&] {
    boxes_scripted = true;
    // Replaces answers left from an earlier script; the recorded boxes stay.
    answers.assign(scripted.begin(), scripted.end());
  });
}

std::vector<ShownMessageBox> shown_message_boxes() {
  return on_ui([] { return shown_boxes; });
}

void set_next_file_dialog_result(const std::string& path) {
  on_ui([&] { next_file = path; });
}

void when_shown(const std::string& title, std::function<void(WindowId)> fn) {
  on_ui([&] { shown_hooks.emplace_back(title, std::move(fn)); });
}

void disable_animations() {
  on_ui([] { animations_enabled = false; });
}

void enable_animations() {
  on_ui([] { animations_enabled = true; });
}

// Leaves animations_enabled as it is; enable_animations turns that back on.
void reset() {
  on_ui([] {
    boxes_scripted = false;
    answers.clear();
    shown_boxes.clear();
    next_file.reset();
    shown_hooks.clear();
  });
}

// Compares the whole text; the first match wins, and 0 means none.
ControlId find_control(WindowId window, const std::string& wanted) {
  for (ControlId c : controls(window))
    if (text(c) == wanted) return c;
  return 0;
}

}  // namespace tk::driver
