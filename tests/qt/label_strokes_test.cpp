// On Qt, outlined and haloed labels look exactly as if their text were
// stroked and filled straight onto the window with Qt's own painter,
// whatever lies beneath them and however they are repainted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>

#include "tests/painted_label_cases.h"
#include "toolkit/test_driver.h"
#include "toolkit/toolkit.h"

using namespace tk;

namespace {

// Lossless, so that the window shows exactly these pixels.
Picture png_of(const QImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data().toStdString();
}

// A picture whose every pixel differs from its neighbours.
Picture busy_picture(int width, int height, int seed) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb((x * 7 + y * 3 + seed) % 256, (x * y + seed * 5) % 256, (x * 13 ^ y * 11) % 256));
  return png_of(image);
}

Picture plain_picture(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return png_of(image);
}

QWidget* widget_of(ControlId control) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->property("tk_control_id").toInt() == control) return w;
  return nullptr;
}

// A label of the table as the window shows it.
struct ShownLabel : painted_label_cases::LabelCase {
  ControlId id = 0;
};

// The text as the label drew it before it kept a picture: the glyphs' path
// stroked in white, then filled, straight onto the window.
void draw_directly(QImage& window, const ShownLabel& label) {
  QWidget* widget = widget_of(label.id);
  const QString text = QString::fromStdString(label.text);
  QPainter p(&window);
  p.translate(widget->pos());
  p.setClipRect(widget->rect());
  p.setRenderHint(QPainter::Antialiasing);
  const QFont f = widget->font();
  p.setFont(f);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine |
                    (label.align == Align::centre  ? Qt::AlignHCenter
                     : label.align == Align::right ? Qt::AlignRight
                                                   : Qt::AlignLeft);
  QFontMetrics m(f);
  QRect box = m.boundingRect(widget->rect(), flags, text);
  QPainterPath path;
  path.addText(box.left(), box.top() + m.ascent(), f, text);
  if (label.effect == Effect::halo) {
    for (int width : {7, 5, 3})
      p.strokePath(path, QPen(QColor(255, 255, 255, 70), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  } else {
    p.strokePath(path, QPen(QColor(255, 255, 255, 230), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  const QRgb c = label.style.color;
  p.fillPath(path, QColor(qRed(c), qGreen(c), qBlue(c)));
}

class LabelStrokes : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = create_window(0, "描边与光晕", 400, 170);
    attach_frame(window_, busy_picture(400, 170, 0), rgb(128, 128, 128), 0);
    bar_ = add_progress_bar(window_, {20, 125, 200, 30});
    for (const painted_label_cases::LabelCase& l : painted_label_cases::painted_labels) labels_.push_back({l});
    for (ShownLabel& l : labels_) l.id = add_label(window_, l.place, l.text, l.style, l.align, l.effect);
    set_position(bar_, 30);
    show_window(window_, 0);
    driver::process_events(50);
  }
  void TearDown() override {
    close_window(window_);
    driver::reset();
  }

  QWidget* frame() const { return widget_of(labels_[0].id)->window(); }
  // What the window shows now: the pixels of its surface.
  QImage on_screen() const {
    QPaintDevice* surface = frame()->backingStore()->paintDevice();
    return surface->devType() == QInternal::Image ? static_cast<QImage*>(surface)->copy() : QImage();
  }
  QImage rendered() const { return frame()->grab().toImage(); }

  // The window as `take` sees it with every label drawn straight onto it.
  QImage direct_look(QImage (LabelStrokes::*take)() const) {
    for (const ShownLabel& l : labels_) set_visible(l.id, false);
    driver::process_events(50);
    QImage look = (this->*take)();
    for (const ShownLabel& l : labels_) set_visible(l.id, true);
    driver::process_events(50);
    for (const ShownLabel& l : labels_) draw_directly(look, l);
    return look;
  }

  // Shows, on the screen and in the window's grab, exactly the direct look.
  void expect_direct_look(const std::string& when) {
    const QImage screen = on_screen(), grab = rendered();
    expect_same_pixels(screen, direct_look(&LabelStrokes::on_screen), when + ", on the screen");
    expect_same_pixels(grab, direct_look(&LabelStrokes::rendered), when + ", grabbed");
    // Repainted while nothing changed: the kept pictures, still exact.
    frame()->update();
    driver::process_events(50);
    expect_same_pixels(on_screen(), direct_look(&LabelStrokes::on_screen), when + ", repainted");
  }

  static void expect_same_pixels(const QImage& seen, const QImage& expected, const std::string& what) {
    ASSERT_EQ(seen.size(), expected.size()) << what;
    const QImage a = seen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0, worst = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        if (p == q) continue;
        ++differing;
        for (int shift : {0, 8, 16, 24})
          worst = std::max(worst, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
      }
    EXPECT_EQ(differing, 0) << what << ": pixels differ by up to " << worst << " levels";
  }

  WindowId window_ = 0;
  ControlId bar_ = 0;
  std::vector<ShownLabel> labels_;
};

}  // namespace

TEST_F(LabelStrokes, LookExactlyAsTextStrokedAndFilledOntoTheWindow) {
  expect_direct_look("first shown");
  labels_[0].text = "正在下载:assets/sound/2.ogg";
  set_text(labels_[0].id, labels_[0].text);
  driver::process_events(50);
  expect_direct_look("text changed");
}

TEST_F(LabelStrokes, FollowWhatLiesBeneathThem) {
  set_position(bar_, 80);  // a control under a label changes
  driver::process_events(50);
  expect_direct_look("the control beneath changed");
  attach_frame(window_, busy_picture(400, 170, 99), rgb(128, 128, 128), 0);
  driver::process_events(50);
  expect_direct_look("another picture");
  attach_frame(window_, plain_picture(400, 170, QColor(90, 160, 220)), rgb(128, 128, 128), 0);
  driver::process_events(50);
  expect_direct_look("a plain colour");
}
