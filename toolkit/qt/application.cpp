// The toolkit's application object, its UI thread, fonts and default looks.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "toolkit/posted_writes.h"
#include "toolkit/qt/picture.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

QApplication* application = nullptr;
std::atomic<bool> running{false};

// The fonts the windows name, mapped to the CJK fonts installed here.
void map_fonts() {
  const QStringList sans = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "Droid Sans Fallback"};
  // One font file serves both names: every further face costs start-up time and memory.
  const QStringList song = {"WenQuanYi Micro Hei", "Noto Serif CJK SC", "WenQuanYi Zen Hei", "Noto Sans CJK SC"};
  QFont::insertSubstitutions("微软雅黑", sans);
  QFont::insertSubstitutions("宋体", song);
  QFont base("宋体");
  base.setPixelSize(12);
  QApplication::setFont(base);
}

// Qt's own dialogs (the open-file dialog) speak the windows' language, as the
// system's own dialogs do on a Chinese desktop.
void load_qt_texts() {
  static QTranslator texts;
  if (texts.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&texts);
}

const char* default_look = R"(
QPushButton {
  color: #000;
  border: 1px solid rgba(70, 110, 150, 200);
  border-radius: 4px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(255,255,255,235), stop:1 rgba(214,228,242,235));
}
QPushButton:hover {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(255,255,255,250), stop:1 rgba(190,222,250,250));
  border-color: rgba(40, 120, 200, 230);
}
QPushButton:pressed {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(180,206,232,250), stop:1 rgba(230,240,250,250));
}
QPushButton:disabled { color: #888; background: rgba(220, 220, 220, 180); border-color: rgba(150,150,150,160); }
QLineEdit, QComboBox {
  border: 1px solid rgba(90, 120, 150, 200);
  border-radius: 3px;
  background: rgba(255, 255, 255, 230);
  padding: 1px 4px;
}
QComboBox QAbstractItemView { background: white; selection-background-color: #3d8ee6; }
QProgressBar {
  border: 1px solid rgba(90, 120, 150, 200);
  border-radius: 3px;
  background: rgba(255, 255, 255, 200);
  text-align: center;
}
QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6fbaf7, stop:1 #2e7fd6); }
QTreeView { background: rgba(255, 255, 255, 230); border: 1px solid rgba(90, 120, 150, 200); }
QGroupBox { border: 1px solid rgba(90, 120, 150, 200); border-radius: 4px; margin-top: 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }
QMessageBox { background: #f4f7fb; }
)";

}  // namespace

void init(int argc, char** argv) {
  static int stored_argc = argc;
  application = new QApplication(stored_argc, argv);
  map_fonts();
  load_qt_texts();
  application->setStyleSheet(default_look);
  application->setWindowIcon(QIcon(decode_picture(builtin_picture("icon.png"))));
  running = true;
  QObject::connect(application, &QCoreApplication::aboutToQuit, [] { running = false; });
}

bool on_ui_thread() { return application && QThread::currentThread() == application->thread(); }

void post(std::function<void()> fn) {
  if (!running) return;
  QMetaObject::invokeMethod(application, std::move(fn), Qt::QueuedConnection);
}

void run_on_ui(const std::function<void()>& fn) {
  if (on_ui_thread()) {
    apply_posted_writes();
    fn();
    return;
  }
  if (!running) return;
  // Our own lock and signal rather than a blocking queued call, so the hand-over
  // is visible to the thread sanitizer.
  std::mutex lock;
  std::condition_variable signal;
  bool done = false;
  QMetaObject::invokeMethod(
      application,
      [&] {
        apply_posted_writes();  // the caller's own earlier writes come first
        fn();
        std::lock_guard guard(lock);
        done = true;
        signal.notify_one();
      },
      Qt::QueuedConnection);
  std::unique_lock wait_lock(lock);
  signal.wait(wait_lock, [&] { return done; });
}

void process_pending_events() {
  if (on_ui_thread()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void copy_to_clipboard(const std::string& text) {
  run_on_ui([&] { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); });
}

Picture builtin_picture(const std::string& name) {
  QFile file(":/" + QString::fromStdString(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace tk
