// The toolkit tests' pictures and input on Qt.
#include "tests/toolkit_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace toolkit_test {
namespace {

QWidget* shown_window(const std::string& title) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle() == QString::fromStdString(title)) return window;
  return nullptr;
}

// A widget without the property reads as 0, so only a nonzero control id identifies a toolkit
// control.
QWidget* widget_of(tk::ControlId control) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->property("tk_control_id").toInt() == control) return w;
  return nullptr;
}

// Counts the paints of one widget; goes with the widget, its count outlives both.
class PaintCounter : public QObject {
 public:
  // The watched widget becomes the parent and deletes this filter with itself.
  explicit PaintCounter(QObject* watched) : QObject(watched) {}
  // The comparison adds 1 for a paint event and 0 for any other.
  bool eventFilter(QObject*, QEvent* event) override {
    *paints += event->type() == QEvent::Paint;
    // False lets the event go on to the widget; true would swallow it and the widget would never
    // paint.
    return false;
  }
  // Shared with the function count_paints returns, so that function can still be called after the
  // widget is gone.
  std::shared_ptr<int> paints = std::make_shared<int>(0);
};

}  // namespace

tk::Picture solid_picture(tk::Argb colour, int width, int height, const std::string& format) {
  QImage solid(width, height, QImage::Format_RGB32);
  // fromRgb ignores the alpha bits, so the picture is opaque whatever colour carries.
  solid.fill(QColor::fromRgb(colour));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  solid.save(&buffer, format.c_str());
  return buffer.data().toStdString();
}

// Pixels are stored row by row: (x, y) is at y * width + x. A file that cannot be read gives size
// 0 by 0 and no pixels.
Image read_png(const std::string& file) {
  const QImage read = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32);
  Image image{read.width(), read.height(), {}};
  for (int y = 0; y < read.height(); ++y)
    for (int x = 0; x < read.width(); ++x) image.pixels.push_back(read.pixel(x, y));
  return image;
}

// In Qt, x and y include the window's frame while width and height leave it out. An empty
// rectangle means no visible window has the title.
tk::Rect window_on_screen(const std::string& title) {
  QWidget* window = shown_window(title);
  return window ? tk::Rect{window->x(), window->y(), window->width(), window->height()} : tk::Rect{};
}

// Succeeds only if the active modal window has this title. sendEvent delivers at once, so the key
// has been handled when this returns.
bool press_escape(const std::string& title) {
  QWidget* box = QApplication::activeModalWidget();
  if (!box || box->windowTitle() != QString::fromStdString(title)) return false;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(box, &escape);
  return true;
}

void system_click(const std::string& title, tk::ControlId control) {
  QWidget* window = shown_window(title);
  QWidget* widget = widget_of(control);
  if (!window || !widget) return;
  // Sent to the native window at the control's centre in window coordinates, so Qt itself finds
  // the widget under that point instead of being handed the control.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    widget->mapTo(window, widget->rect().center()));
}

// x and y are relative to the window. With dx and dy both 0 this is a plain click without a move.
void system_press(const std::string& title, int x, int y, int dx, int dy) {
  QWidget* window = shown_window(title);
  if (!window) return;
  QWindow* handle = window->windowHandle();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  if (dx || dy) QTest::mouseMove(handle, QPoint(x + dx, y + dy));
  // A dragged window moved with the mouse: the release is where the press was, within it.
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

// Rows count from 1, model indexes from 0.
void click_list_row(tk::ControlId list, int row) {
  auto* view = qobject_cast<QAbstractItemView*>(widget_of(list));
  if (!view) return;
  // Scrolling comes first: the rectangle of a row outside the viewport would put the click beside
  // the list.
  view->scrollTo(view->model()->index(row - 1, 0));
  QWidget* window = view->window();
  const QPoint at = view->viewport()->mapTo(window, view->visualRect(view->model()->index(row - 1, 0)).center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Each call installs a separate counter starting at 0. A control that is not found gives a
// function that returns 0.
std::function<int()> count_paints(tk::ControlId control) {
  QWidget* w = widget_of(control);
  if (!w) return [] { return 0; };
  auto* counter = new PaintCounter(w);
  w->installEventFilter(counter);
  return [paints = counter->paints] { return *paints; };
}

}  // namespace toolkit_test
