#pragma once
// A frameless top-level window painted by the toolkit: background picture,
// frame line, title-bar items, drag to move, opening and closing animations.
// It paints at most once a screen frame, however often its controls change.
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <vector>

#include "toolkit/toolkit.h"

namespace tk {

class FrameWindow : public QWidget {
  Q_OBJECT
 public:
  FrameWindow(QWidget* owner, const QString& title, int width, int height);

  WindowId id = 0;
  MessageHook hook;
  ClickHandler click_handler;
  int close_animation = 7;

  void set_frame(const QPixmap& background, QColor frame, int title_items);
  void open_animated(int animation);
  // Runs `fn` from the event loop once the opening is done.
  void when_opened(std::function<void()> fn);
  // Asks the hook, then closes with the closing animation and destroys itself.
  void request_close();
  // Reports a click on one of this window's controls.
  void report_click(QWidget* control);
  // A control was added: it stays under a running animation's picture.
  void control_added(QWidget* control);
  // The whole window as it looks at full size, controls included.
  QPixmap full_picture();

 signals:
  void gone();

 protected:
  bool event(QEvent*) override;
  void timerEvent(QTimerEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  enum class TitleButton { none, close, minimise, maximise };
  TitleButton title_button_at(QPoint p) const;
  QRect title_button_rect(TitleButton b, int window_width) const;
  // Shows the hook the message; true when it handled it.
  bool ask_hook(Message message);
  void animate(int animation, bool opening);
  void finish();
  void opened();
  void draw_frame(QPainter& p, QSize size);

  QElapsedTimer since_painted_;
  int paint_timer_ = 0;
  QPointer<QVariantAnimation> running_;  // the animation under way
  QWidget* cover_ = nullptr;             // shows the window's picture scaled while it animates
  QRect full_geometry_;                  // where the window is when no animation runs
  QPixmap background_;
  QColor frame_ = Qt::white;
  QColor title_glyph_ = Qt::white;  // chosen against the picture under the buttons
  int title_items_ = 0;
  bool closing_ = false;
  bool open_ = false;                           // shown, and its opening animation done
  std::vector<std::function<void()>> on_open_;  // waiting for that
  bool dragging_ = false;
  QPoint drag_offset_;
  TitleButton hovered_ = TitleButton::none;
  TitleButton pressed_ = TitleButton::none;
};

}  // namespace tk
