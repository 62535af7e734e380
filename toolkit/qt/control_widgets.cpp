#include "toolkit/qt/control_widgets.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

namespace tk {

PaintedLabel::PaintedLabel(QWidget* parent, const QString& text, QColor color, Align align, Effect effect, bool link)
    : QWidget(parent), text_(text), color_(color), align_(align), effect_(effect), link_(link) {
  if (link_) setCursor(Qt::PointingHandCursor);
}

void PaintedLabel::set_text(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();  // its window paints at most once a screen frame
}

namespace {

// The image that `p` paints into (a window's surface, a grab), or null when it
// paints into anything else.
const QImage* image_painted_into(QPainter& p) {
  QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  return image->depth() % 8 == 0 ? image : nullptr;
}

// Whether `surface` holds, everywhere in `region`, the pixels of `kept`, which
// were taken from `origin` on.
bool holds_pixels(const QImage& surface, const QImage& kept, QPoint origin, const QRegion& region) {
  if (surface.format() != kept.format()) return false;
  const int bytes = surface.depth() / 8;
  for (const QRect& r : region)
    for (int y = r.top(); y <= r.bottom(); ++y)
      if (std::memcmp(surface.constScanLine(y) + r.left() * bytes,
                      kept.constScanLine(y - origin.y()) + (r.left() - origin.x()) * bytes, r.width() * bytes))
        return false;
  return true;
}

}  // namespace

void PaintedLabel::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  QFont f = font();
  if (link_ && hovered_) f.setUnderline(true);
  QColor color = isEnabled() ? color_ : QColor(128, 128, 128);
  // A text too long for the label keeps its beginning and its end.
  const QString shown = QFontMetrics(f).elidedText(text_, Qt::ElideMiddle, width());
  if (effect_ == Effect::none || !paint_kept(p, event->region(), f, shown, color)) draw_text(p, f, shown, color);
}

// Outlines and halos are costly to draw (the glyphs as curves), so the label
// keeps its finished pixels and blits them while neither it nor what lies
// beneath it changes. It keeps them finished, over what lay beneath, because
// text blended into a transparent picture and then onto the window rounds
// differently from text blended onto the window. Returns false when the label
// must be drawn directly: painted into something other than an image, scaled,
// or changed where only part of it is being painted, which hides what lies
// beneath the rest.
bool PaintedLabel::paint_kept(QPainter& p, const QRegion& dirty, const QFont& f, const QString& shown, QColor color) {
  const QImage* surface = image_painted_into(p);
  const QTransform to_surface = p.deviceTransform();
  if (!surface || to_surface.type() > QTransform::TxTranslate) return false;
  const QPoint shift(int(to_surface.dx()), int(to_surface.dy()));
  if (shift != to_surface.map(QPointF(0, 0))) return false;
  const QRect at = rect().translated(shift) & surface->rect();
  if (at.isEmpty()) return false;
  const QRegion wanted = dirty.translated(shift) & at;
  const QString key = shown + QChar(0) + color.name(QColor::HexArgb) + QChar(0) + f.key() + QChar(0) +
                      QString::number(width()) + 'x' + QString::number(height());
  if (key != drawn_key_ || at != drawn_at_ || !holds_pixels(*surface, beneath_, at.topLeft(), wanted)) {
    if (!QRegion(at).subtracted(wanted).isEmpty()) return false;
    // Drawn with the same steps, in the same place and over the same pixels
    // as on the surface itself, so every pixel comes out the same.
    // A whole-pixel shift keeps every sample where it was.
    beneath_ = surface->copy(at);
    QImage scratch = beneath_;
    QPainter steps(&scratch);
    steps.setTransform(to_surface * QTransform::fromTranslate(-at.x(), -at.y()));
    steps.setClipRect(rect());
    draw_text(steps, f, shown, color);
    steps.end();
    drawn_ = std::move(scratch);
    drawn_at_ = at;
    drawn_key_ = key;
  }
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(at.topLeft() - shift, drawn_);
  return true;
}

void PaintedLabel::draw_text(QPainter& p, const QFont& f, const QString& shown, QColor color) const {
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(f);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine |
                    (align_ == Align::centre  ? Qt::AlignHCenter
                     : align_ == Align::right ? Qt::AlignRight
                                              : Qt::AlignLeft);
  if (effect_ == Effect::none) {
    p.setPen(color);
    p.drawText(rect(), flags, shown);
    return;
  }
  // Halo and outline: the glyphs' path stroked in white under the text.
  QFontMetrics m(f);
  QRect box = m.boundingRect(rect(), flags, shown);
  QPainterPath path;
  path.addText(box.left(), box.top() + m.ascent(), f, shown);
  if (effect_ == Effect::halo) {
    for (int width : {7, 5, 3}) {
      p.strokePath(path, QPen(QColor(255, 255, 255, 70), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
  } else {
    p.strokePath(path, QPen(QColor(255, 255, 255, 230), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  p.fillPath(path, color);
}

void PaintedLabel::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void PaintedLabel::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

ImageToggle::ImageToggle(QWidget* parent, const QPixmap& picture) : QAbstractButton(parent), picture_(picture) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
}

void ImageToggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!picture_.isNull()) p.drawPixmap(rect(), picture_);
  if (!isChecked()) p.fillRect(rect(), QColor(0, 0, 0, underMouse() ? 30 : 70));
  if (isChecked()) {
    p.setPen(QPen(QColor(255, 220, 80), 3));
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
  }
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const bool writable = !isReadOnly();
  const bool selected = hasSelectedText();
  // Copying out of a masked box would reveal what it hides.
  const bool masked = echoMode() != QLineEdit::Normal;
  menu.addAction("剪切(&T)", this, &QLineEdit::cut)->setEnabled(writable && selected && !masked);
  menu.addAction("复制(&C)", this, &QLineEdit::copy)->setEnabled(selected && !masked);
  menu.addAction("粘贴(&P)", this, &QLineEdit::paste)->setEnabled(writable);
  menu.addSeparator();
  menu.addAction("全部选择(&A)", this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
  menu.exec(event->globalPos());
}

}  // namespace tk
