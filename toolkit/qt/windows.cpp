// Window operations of the toolkit contract.
#include <QEventLoop>
#include <QTimer>

#include "toolkit/qt/frame_window.h"
#include "toolkit/qt/picture.h"
#include "toolkit/qt/registry.h"

namespace tk {

QColor to_qcolor(Argb c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), int(c >> 24)); }

WindowId create_window(WindowId owner, const std::string& title, int width, int height) {
  return on_ui([&] {
    auto* window = new FrameWindow(find_window(owner), QString::fromStdString(title), width, height);
    window->id = register_window(window);
    return window->id;
  });
}

void attach_frame(WindowId id, const Picture& background, Argb frame, int title_items) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->set_frame(decode_picture(background), to_qcolor(frame), title_items);
  });
}

void show_window(WindowId id, int animation) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->open_animated(animation);
  });
}

void set_close_animation(WindowId id, int animation) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->close_animation = animation;
  });
}

void when_opened(WindowId id, std::function<void()> fn) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->when_opened(std::move(fn));
  });
}

void set_message_hook(WindowId id, MessageHook hook) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->hook = std::move(hook);
  });
}

void set_click_handler(WindowId id, ClickHandler handler) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->click_handler = std::move(handler);
  });
}

void run_window(WindowId id) {
  on_ui([&] {
    FrameWindow* w = find_window(id);
    if (!w) return;
    QEventLoop loop;
    QObject::connect(w, &FrameWindow::gone, &loop, &QEventLoop::quit);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);  // its owner went first
    loop.exec();
  });
}

bool run_window_for(WindowId id, int milliseconds) {
  return on_ui([&] {
    FrameWindow* w = find_window(id);
    if (!w) return false;
    QEventLoop loop;
    bool gone = false;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    QObject::connect(w, &FrameWindow::gone, &loop, [&] {
      gone = true;
      loop.quit();
    });
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return !gone && find_window(id) != nullptr;
  });
}

void close_window(WindowId id) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->request_close();
  });
}

bool window_exists(WindowId id) {
  return on_ui([&] { return find_window(id) != nullptr; });
}

void set_window_enabled(WindowId id, bool enabled) {
  on_ui([&] {
    if (FrameWindow* w = find_window(id)) w->setEnabled(enabled);
  });
}

bool is_window_enabled(WindowId id) {
  return on_ui([&] {
    FrameWindow* w = find_window(id);
    return w && w->isEnabled();
  });
}

std::string window_title(WindowId id) {
  return on_ui([&] {
    FrameWindow* w = find_window(id);
    return w ? w->windowTitle().toStdString() : std::string();
  });
}

}  // namespace tk
