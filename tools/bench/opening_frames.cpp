// bench_opening_frames FOLDER: starts the launcher in the current folder on the
// display DISPLAY names, keeps the window's part of the screen every 10 ms
// during its first 300 ms, closes it and saves them as FOLDER/frame_NN.png.
// For looking at the opening animation frame by frame; it measures nothing.
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <vector>

#include "base/dir_layout.h"
#include "shell/entry_points_window.h"
#include "shell/startup_window.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const QString folder = argv[1];
  brisklet::set_run_directory(std::filesystem::current_path());
  brisklet::start_toolkit(argc, argv);
  // Kept in memory: saving as we go would miss frames.
  std::vector<QPixmap> frames;
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [&] {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint corner = screen->geometry().center() - QPoint(360, 225);
    frames.push_back(screen->grabWindow(0).copy(QRect(corner, QSize(720, 450))));
    if (frames.size() == 30) {
      timer->stop();
      tk::close_window(brisklet::main_window().window);
    }
  });
  timer->start(10);
  static const brisklet::Addresses addresses = brisklet::launcher_addresses();
  static const brisklet::EntryPoints entry;  // no refreshes: the window alone
  const int code = brisklet::run_launcher(addresses, entry);
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i].save(folder + QString("/frame_%1.png").arg(int(i), 2, 10, QChar('0')));
  return code;
}
