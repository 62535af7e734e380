// The posted writes' timing on Qt: the screen's rate and a precise timer.
#include "toolkit/posted_writes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace tk {

int screen_frame_ms() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
  return int(1000.0 / rate);
}

void flush_posted_writes_in(int milliseconds) {
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, qApp, apply_posted_writes);
}

}  // namespace tk
