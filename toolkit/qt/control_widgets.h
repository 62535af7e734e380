#pragma once
// The owner-drawn control classes that Qt has no ready widget for.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QWidget>

#include "toolkit/toolkit.h"

namespace tk {

// A text label drawn with an optional halo or outline, or a link label. It
// keeps its outlined text as finished pixels, so an unchanged label over an
// unchanged window repaints as a blit.
class PaintedLabel : public QWidget {
  Q_OBJECT
 public:
  PaintedLabel(QWidget* parent, const QString& text, QColor color, Align align, Effect effect, bool link);
  QString text() const { return text_; }
  void set_text(const QString& text);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  void draw_text(QPainter& p, const QFont& f, const QString& shown, QColor color) const;
  bool paint_kept(QPainter& p, const QRegion& dirty, const QFont& f, const QString& shown, QColor color);

  QString text_;
  QColor color_;
  Align align_;
  Effect effect_;
  bool link_;
  bool hovered_ = false;
  QImage drawn_;       // the label as last drawn, over what lay beneath it
  QImage beneath_;     // what lay beneath it then
  QRect drawn_at_;     // where both were, on the surface painted into
  QString drawn_key_;  // what drawn_ shows
};

// A button drawn as its picture; its on state is shown by a bright rim.
class ImageToggle : public QAbstractButton {
  Q_OBJECT
 public:
  ImageToggle(QWidget* parent, const QPixmap& picture);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPixmap picture_;
};

// Check box and radio button that answer to a click anywhere on them, not
// only on their mark and text.
class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class RadioButton : public QRadioButton {
  Q_OBJECT
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// An edit box whose context menu speaks Chinese.
class EditBox : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;

 protected:
  void contextMenuEvent(QContextMenuEvent*) override;
};

}  // namespace tk
