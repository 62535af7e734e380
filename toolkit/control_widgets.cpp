/*
 * Paints text labels and picture toggles with QPainter, and gives line edits their own context
 * menu. Changes of a label's text or hover state only ask for a repaint; paintEvent then settles
 * font, colour and shortened text. Plain text is drawn straight onto the widget, while outlined
 * and halo text goes into a kept picture that later paints reuse. Both ways end in draw_text, and
 * the kept picture is redrawn only when its key changes.
 */
#include "toolkit/control_widgets.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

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

void PaintedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f = font();
  if (link_ && hovered_) f.setUnderline(true);
  QColor color = isEnabled() ? color_ : QColor(128, 128, 128);
  // A text too long for the label keeps its beginning and its end.
  const QString shown = QFontMetrics(f).elidedText(text_, Qt::ElideMiddle, width());
  if (effect_ == Effect::none) {
    draw_text(p, f, shown, color);
    return;
  }
  // Outlines and halos are costly to draw (the glyphs as curves): drawn once
  // into a picture, then blitted while the label stays as it is.
  const qreal ratio = devicePixelRatioF();
  // The null characters keep neighbouring parts from running together. Hovering changes the font
  // and disabling changes the colour, so both lead to a new picture.
  const QString key = shown + QChar(0) + color.name(QColor::HexArgb) + QChar(0) + f.key() + QChar(0) +
                      QString::number(width()) + 'x' + QString::number(height()) + '@' + QString::number(ratio);
  if (key != drawn_key_) {
    // Sized in device pixels: a 100 by 20 label at ratio 2 gets a 200 by 40 picture. Setting the
    // ratio before painting lets draw_text keep using the widget's own coordinates.
    drawn_ = QPixmap(size() * ratio);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(Qt::transparent);
    QPainter cache(&drawn_);
    draw_text(cache, f, shown, color);
    drawn_key_ = key;
  }
  p.drawPixmap(0, 0, drawn_);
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
  // The box already has the alignment applied; addText wants the baseline, hence the ascent added
  // to its top.
  QRect box = m.boundingRect(rect(), flags, shown);
  QPainterPath path;
  path.addText(box.left(), box.top() + m.ascent(), f, shown);
  if (effect_ == Effect::halo) {
    // A stroke is centred on the path, so these reach 3.5, 2.5 and 1.5 outwards. The translucent
    // layers add up near the glyphs and fade away from them.
    for (int width : {7, 5, 3}) {
      p.strokePath(path, QPen(QColor(255, 255, 255, 70), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
  } else {
    p.strokePath(path, QPen(QColor(255, 255, 255, 230), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  // Filled last, to cover the half of each stroke that falls inside the glyphs.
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
  // An unchecked picture is dimmed, less so under the mouse.
  if (!isChecked()) p.fillRect(rect(), QColor(0, 0, 0, underMouse() ? 30 : 70));
  if (isChecked()) {
    p.setPen(QPen(QColor(255, 220, 80), 3));
    // Inset by half the pen's width, so the 3 wide frame stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
  }
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const bool writable = !isReadOnly();
  const bool selected = hasSelectedText();
  // Copying out of a masked box would reveal what it hides.
  const bool masked = echoMode() != QLineEdit::Normal;
  // Cutting also copies, so a masked box refuses it too; pasting stays possible there.
  menu.addAction("剪切(&T)", this, &QLineEdit::cut)->setEnabled(writable && selected && !masked);
  menu.addAction("复制(&C)", this, &QLineEdit::copy)->setEnabled(selected && !masked);
  menu.addAction("粘贴(&P)", this, &QLineEdit::paste)->setEnabled(writable);
  menu.addSeparator();
  menu.addAction("全部选择(&A)", this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
  menu.exec(event->globalPos());
}

}  // namespace tk
