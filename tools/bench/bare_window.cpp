// The yardstick: a bare Qt program that shows one 720×450 window.
#include <QApplication>
#include <QWidget>

#include "startup_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(720, 450);
  window.setWindowTitle("bare");
  watch_first_frame([] { qApp->quit(); });
  window.show();
  return app.exec();
}
