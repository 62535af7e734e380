#include "toolkit/test_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <deque>

#include "toolkit/qt/driver_hooks.h"
#include "toolkit/qt/frame_window.h"
#include "toolkit/qt/registry.h"

namespace tk::driver {
namespace {

// UI thread only, like every other toolkit state.
bool boxes_scripted = false;
std::deque<Answer> answers;
std::vector<ShownMessageBox> shown_boxes;
std::optional<std::string> next_file;
std::vector<std::pair<std::string, std::function<void(WindowId)>>> shown_hooks;

}  // namespace

std::optional<Answer> scripted_answer(const MessageBoxSpec& box) {
  if (!boxes_scripted) return std::nullopt;
  std::vector<std::string> texts = button_texts(box.buttons);
  for (size_t i = 0; i < box.own_texts.size() && i < texts.size(); ++i) texts[i] = box.own_texts[i];
  shown_boxes.push_back({box.title, box.text, texts, box.icon});
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a == Answer::none ? close_answer(box) : a;
  }
  const std::vector<Answer> set = button_answers(box.buttons);
  int d = box.default_button >= 1 && box.default_button <= int(set.size()) ? box.default_button : 1;
  return set[d - 1];
}

std::optional<std::string> scripted_file_dialog() {
  auto result = next_file;
  next_file.reset();
  return result;
}

void window_shown(WindowId window, const std::string& title) {
  for (size_t i = 0; i < shown_hooks.size(); ++i) {
    if (shown_hooks[i].first != title) continue;
    auto fn = std::move(shown_hooks[i].second);
    shown_hooks.erase(shown_hooks.begin() + long(i));
    QTimer::singleShot(0, [fn, window] { fn(window); });
    return;
  }
}

void script_message_boxes(std::vector<Answer> scripted) {
  on_ui([&] {
    boxes_scripted = true;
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

void reset() {
  on_ui([] {
    boxes_scripted = false;
    answers.clear();
    shown_boxes.clear();
    next_file.reset();
    shown_hooks.clear();
  });
}

void click(ControlId control) {
  on_ui([&] {
    QWidget* w = find_widget(control);
    if (!w) return;
    QPointF centre = QRectF(w->rect()).center();
    QPointF global = w->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    if (find_widget(control) == w) QCoreApplication::sendEvent(w, &release);
  });
}

void pick_item(ControlId drop_down, int index) {
  with_widget<QComboBox>(drop_down, [&](QComboBox* d) {
    if (index < 1 || index > d->count()) return;
    d->setCurrentIndex(index - 1);
    emit d->activated(index - 1);
  });
}

void process_events(int milliseconds) {
  on_ui([&] {
    QElapsedTimer timer;
    timer.start();
    do {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
  });
}

std::vector<WindowId> open_windows() {
  return on_ui([] { return registered_windows(); });
}

std::vector<ControlId> controls(WindowId window) {
  return on_ui([&] { return registered_controls(window); });
}

ControlId find_control(WindowId window, const std::string& wanted) {
  for (ControlId c : controls(window))
    if (text(c) == wanted) return c;
  return 0;
}

ControlKind kind(ControlId control) {
  return on_ui([&] {
    ControlEntry* e = find_control_entry(control);
    return e ? e->kind : ControlKind::label;
  });
}

std::string font_family(ControlId control) {
  return with_widget<QWidget>(control, [](QWidget* w) { return QFontInfo(w->font()).family().toStdString(); });
}

int font_pixel_size(ControlId control) {
  return with_widget<QWidget>(control, [](QWidget* w) { return w->font().pixelSize(); });
}

bool font_bold(ControlId control) {
  return with_widget<QWidget>(control, [](QWidget* w) { return w->font().bold(); });
}

std::string link_target(ControlId link) {
  return on_ui([&] {
    ControlEntry* e = find_control_entry(link);
    return e ? e->link_target : std::string();
  });
}

bool save_screenshot(WindowId window, const std::string& file) {
  return on_ui([&] {
    FrameWindow* w = find_window(window);
    return w && w->grab().save(QString::fromStdString(file));
  });
}

}  // namespace tk::driver
