#include "toolkit/qt/frame_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "toolkit/driver_hooks.h"
#include "toolkit/handler_guard.h"
#include "toolkit/posted_writes.h"
#include "toolkit/qt/registry.h"

namespace tk {

namespace {
constexpr int animation_ms = 200;
constexpr int title_button_w = 32;
constexpr int title_button_h = 24;
}  // namespace

FrameWindow::FrameWindow(QWidget* owner, const QString& title, int width, int height)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowTitle(title);
  setMouseTracking(true);
  setFixedSize(width, height);
  // Modal to its owner only: a window without owner opened meanwhile (the
  // Download window) must still take clicks and its close.
  if (owner) setWindowModality(Qt::WindowModal);
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width / 2, height / 2));
  }
}

namespace {

// White title-bar glyphs over a dark picture, dark ones over a light picture:
// the close button must be seen on either. `area` is in the window, whose
// size is `window`; the picture is drawn stretched over it.
QColor glyph_colour_over(const QPixmap& background, QRect area, QSize window) {
  const QColor on_light(70, 70, 70);
  if (background.isNull()) return on_light;  // the plain light fill
  if (window.isEmpty()) return Qt::white;
  const double sx = double(background.width()) / window.width(), sy = double(background.height()) / window.height();
  // Only the part under the buttons is read, not the whole picture.
  const QImage under = background
                           .copy(QRect(int(area.x() * sx), int(area.y() * sy), std::max(1, int(area.width() * sx)),
                                       std::max(1, int(area.height() * sy))))
                           .toImage();
  int64_t sum = 0;
  for (int y = 0; y < under.height(); ++y)
    for (int x = 0; x < under.width(); ++x) sum += qGray(under.pixel(x, y));
  const int64_t pixels = int64_t(under.width()) * under.height();
  return pixels > 0 && sum / pixels > 160 ? on_light : QColor(Qt::white);
}

}  // namespace

void FrameWindow::set_frame(const QPixmap& background, QColor frame, int title_items) {
  background_ = background;
  frame_ = frame;
  title_items_ = title_items;
  title_glyph_ = glyph_colour_over(background, title_button_rect(TitleButton::close, width()), size());
  update();
}

namespace {

// Covers the window while it animates and shows the whole window's picture
// scaled to the window's size of the moment. Its picture is drawn on its
// first paint, so the controls added after the window was shown are in it.
class AnimationCover : public QWidget {
 public:
  explicit AnimationCover(FrameWindow* window) : QWidget(window), window_(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) picture_ = window_->full_picture();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), picture_);
  }

 private:
  FrameWindow* window_;
  QPixmap picture_;
};

}  // namespace

void FrameWindow::open_animated(int animation) {
  // The first state is set before the window is shown, so the first frame
  // the player sees is already the animation's.
  if (animations_enabled) animate(animation, true);
  show();
  raise();
  activateWindow();
  if (!running_) QTimer::singleShot(0, this, [this] { opened(); });
  driver::window_shown(id, windowTitle().toStdString());
}

void FrameWindow::when_opened(std::function<void()> fn) {
  if (open_)
    QTimer::singleShot(0, this, [this, fn = std::move(fn)] { run_handler(id, fn); });
  else
    on_open_.push_back(std::move(fn));
}

void FrameWindow::opened() {
  if (open_ || closing_) return;
  open_ = true;
  for (auto& fn : std::exchange(on_open_, {})) run_handler(id, fn);
}

void FrameWindow::control_added(QWidget* control) {
  if (cover_) control->stackUnder(cover_);
}

QPixmap FrameWindow::full_picture() {
  QPixmap picture(full_geometry_.size() * devicePixelRatioF());
  picture.setDevicePixelRatio(devicePixelRatioF());
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  draw_frame(p, full_geometry_.size());
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child != cover_ && !child->isHidden()) child->render(&p, child->pos(), QRegion(), QWidget::DrawChildren);
  return picture;
}

void FrameWindow::animate(int animation, bool opening) {
  // A window closed while it still opens shrinks from where it is.
  double from = opening ? 0.0 : 1.0;
  if (running_) {
    from = running_->currentValue().toDouble();
    running_->stop();
  } else {
    full_geometry_ = geometry();
  }
  const QRect full = full_geometry_;
  delete cover_;
  cover_ = new AnimationCover(this);
  auto* anim = new QVariantAnimation(this);
  running_ = anim;
  anim->setDuration(animation_ms);
  anim->setStartValue(from);
  anim->setEndValue(opening ? 1.0 : 0.0);
  auto apply = [this, full, animation](double t) {
    setWindowOpacity(t);
    if (animation == 7) {  // grow from (or shrink to) the centre
      double s = 0.3 + 0.7 * t;
      QSize size(int(full.width() * s), int(full.height() * s));
      QRect r(QPoint(0, 0), size);
      r.moveCenter(full.center());
      setFixedSize(size);
      move(r.topLeft());
    }
    cover_->setGeometry(rect());
  };
  apply(from);
  cover_->show();
  connect(anim, &QVariantAnimation::valueChanged, this, [apply](const QVariant& v) { apply(v.toDouble()); });
  connect(anim, &QVariantAnimation::finished, this, [this, full, opening] {
    delete cover_;
    cover_ = nullptr;
    setFixedSize(full.size());
    move(full.topLeft());
    setWindowOpacity(1.0);
    if (opening)
      opened();
    else
      finish();
  });
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

bool FrameWindow::ask_hook(Message message) {
  if (!hook) return false;
  bool handled = false;
  auto asked = hook;  // the hook may replace itself
  run_handler(id, [&] { handled = asked(id, message); });
  return handled;
}

void FrameWindow::request_close() {
  if (closing_) return;
  if (ask_hook(Message::close_requested)) return;
  closing_ = true;
  if (animations_enabled && isVisible())
    animate(close_animation, false);
  else
    finish();
}

void FrameWindow::finish() {
  ask_hook(Message::destroyed);
  forget_window(id);
  hide();
  emit gone();
  deleteLater();
}

void FrameWindow::report_click(QWidget* control) {
  if (!click_handler || !control->isVisible() || !control->isEnabled()) return;
  ControlId cid = control->property("tk_control_id").toInt();
  ControlEntry* entry = find_control_entry(cid);
  if (!entry) return;
  auto handler = click_handler;  // the handler may close this window
  run_handler(id, [&] { handler(id, cid, entry->kind); });
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  // System close (Alt+F4 and the like) goes through the same road as ours.
  event->ignore();
  request_close();
}

QRect FrameWindow::title_button_rect(TitleButton b, int window_width) const {
  int slot = 0;
  if (b == TitleButton::close)
    slot = 1;
  else if (b == TitleButton::maximise)
    slot = (title_items_ & title_close) ? 2 : 1;
  else if (b == TitleButton::minimise)
    slot = 1 + ((title_items_ & title_close) ? 1 : 0) + ((title_items_ & title_maximise) ? 1 : 0);
  return QRect(window_width - slot * title_button_w - 1, 1, title_button_w, title_button_h);
}

FrameWindow::TitleButton FrameWindow::title_button_at(QPoint p) const {
  const std::pair<TitleButton, int> items[] = {{TitleButton::close, title_close},
                                               {TitleButton::maximise, title_maximise},
                                               {TitleButton::minimise, title_minimise}};
  for (auto [b, flag] : items)
    if ((title_items_ & flag) && title_button_rect(b, width()).contains(p)) return b;
  return TitleButton::none;
}

bool FrameWindow::event(QEvent* e) {
  if (e->type() == QEvent::UpdateRequest) {
    // The window's dirty parts are painted together when the frame is due.
    const qint64 wait = since_painted_.isValid() ? screen_frame_ms() - since_painted_.elapsed() : 0;
    if (wait > 0) {
      if (!paint_timer_) paint_timer_ = startTimer(int(wait), Qt::PreciseTimer);
      return true;
    }
    since_painted_.start();
  }
  return QWidget::event(e);
}

void FrameWindow::timerEvent(QTimerEvent* e) {
  if (e->timerId() != paint_timer_) return QWidget::timerEvent(e);
  killTimer(paint_timer_);
  paint_timer_ = 0;
  QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void FrameWindow::paintEvent(QPaintEvent*) {
  if (cover_) return;  // the animation's picture hides the frame
  QPainter p(this);
  draw_frame(p, size());
}

// The background picture, the frame line and the title-bar items, at `size`.
void FrameWindow::draw_frame(QPainter& p, QSize size) {
  const QRect area(QPoint(0, 0), size);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QRectF r = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath outline;
  outline.addRoundedRect(r, 4, 4);
  p.setClipPath(outline);
  if (!background_.isNull())
    p.drawPixmap(area, background_);
  else
    p.fillRect(area, QColor(240, 240, 240, 235));
  p.setClipping(false);
  p.setPen(QPen(frame_, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);

  if (title_items_ & title_caption) {
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(10, 2, size.width() - 120, title_button_h), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
  }
  for (TitleButton b : {TitleButton::close, TitleButton::maximise, TitleButton::minimise}) {
    int flag = b == TitleButton::close ? title_close : b == TitleButton::maximise ? title_maximise : title_minimise;
    if (!(title_items_ & flag)) continue;
    QRect br = title_button_rect(b, size.width());
    if (hovered_ == b) p.fillRect(br, b == TitleButton::close ? QColor(232, 17, 35, 220) : QColor(255, 255, 255, 90));
    p.setPen(QPen(hovered_ == b ? QColor(Qt::white) : title_glyph_, 1.6));
    QPointF c = QRectF(br).center();
    if (b == TitleButton::close) {
      p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
      p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
    } else if (b == TitleButton::minimise) {
      p.drawLine(c + QPointF(-5, 0), c + QPointF(5, 0));
    } else {
      p.drawRect(QRectF(c.x() - 5, c.y() - 4, 10, 8));
    }
  }
}

void FrameWindow::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  pressed_ = title_button_at(e->position().toPoint());
  if (pressed_ == TitleButton::none) {
    dragging_ = true;
    drag_offset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
  }
}

void FrameWindow::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) {
    move(e->globalPosition().toPoint() - drag_offset_);
    return;
  }
  TitleButton h = title_button_at(e->position().toPoint());
  if (h != hovered_) {
    hovered_ = h;
    update();
  }
}

void FrameWindow::mouseReleaseEvent(QMouseEvent* e) {
  dragging_ = false;
  TitleButton b = title_button_at(e->position().toPoint());
  if (b != TitleButton::none && b == pressed_) {
    if (b == TitleButton::close)
      request_close();
    else if (b == TitleButton::minimise)
      showMinimized();
    else
      isMaximized() ? showNormal() : showMaximized();
  }
  pressed_ = TitleButton::none;
}

void FrameWindow::leaveEvent(QEvent*) {
  if (hovered_ != TitleButton::none) {
    hovered_ = TitleButton::none;
    update();
  }
}

}  // namespace tk
