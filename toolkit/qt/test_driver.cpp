// The test driver's hands on Qt: clicks, picks, events and looks.
#include "toolkit/test_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include "toolkit/qt/frame_window.h"
#include "toolkit/qt/registry.h"

namespace tk::driver {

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
