// The second yardstick: a plain Qt program that shows what the launcher's main
// window shows (the same picture, the same seven controls in the same fonts),
// with Qt's own widgets and nothing of ours.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include "startup_probe.h"

namespace {

class PictureWindow : public QWidget {
 public:
  PictureWindow() : picture_(":/main_background.jpg") {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(rect(), picture_); }

 private:
  QPixmap picture_;
};

QFont font(const char* family, int pixels, bool bold = false) {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

template <typename W>
W* place(W* widget, int x, int y, int w, int h, const QFont& f) {
  widget->setGeometry(x, y, w, h);
  widget->setFont(f);
  return widget;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont::insertSubstitutions("微软雅黑", {"WenQuanYi Micro Hei", "Noto Sans CJK SC"});
  QFont::insertSubstitutions("宋体", {"WenQuanYi Micro Hei", "Noto Serif CJK SC"});
  PictureWindow window;
  window.setFixedSize(720, 450);
  window.setWindowTitle("Brisklet");
  auto* title = place(new QLabel("Brisklet", &window), 14, 8, 160, 34, font("微软雅黑", 24, true));
  title->setStyleSheet("color: white;");
  place(new QPushButton("启动游戏", &window), 430, 310, 150, 75, font("微软雅黑", 25, true));
  place(new QPushButton("更新游戏", &window), 590, 310, 100, 35, font("宋体", 12));
  place(new QPushButton("下载中心", &window), 590, 270, 100, 35, font("宋体", 12));
  place(new QPushButton("设置", &window), 590, 350, 100, 35, font("宋体", 12));
  place(new QComboBox(&window), 450, 390, 185, 30, font("宋体", 12));
  place(new QLabel("打开目录", &window), 630, 393, 100, 25, font("宋体", 15))->setStyleSheet("color: blue;");
  watch_first_frame([] { qApp->quit(); });
  window.show();
  return app.exec();
}
