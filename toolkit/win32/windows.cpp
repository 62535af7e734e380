// Window operations of the toolkit contract.
#include "toolkit/win32/event_loop.h"
#include "toolkit/win32/frame_window.h"
#include "toolkit/win32/picture.h"
#include "toolkit/win32/registry.h"
#include "toolkit/win32/wide.h"

namespace tk {

WindowId create_window(WindowId owner, const std::string& title, int width, int height) {
  return on_ui([&] {
    // An owner id that is not registered, 0 included, gives a null owner.
    auto* window = new FrameWindow(find_window(owner), title, width, height);  // deleted with its window
    // The id exists only once the constructor has returned, so nothing run inside it can find the
    // window by id.
    window->id = register_window(window);
    return window->id;
  });
}

void attach_frame(WindowId id, const Picture& background, Argb frame, int title_items) {
  on_ui([&] {
    // Decoding happens only for a window that exists; empty or unreadable bytes reach set_frame as
    // a null picture.
    if (FrameWindow* w = find_window(id)) w->set_frame(decode_picture(background), frame, title_items);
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
    // With an unknown id the function is dropped and never called.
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
  // The condition looks the id up anew each time instead of holding a pointer, because the window
  // is deleted while this runs. An id already gone satisfies it from the start.
  on_ui([&] { run_events([id] { return !find_window(id); }, -1); });
}

bool run_window_for(WindowId id, int milliseconds) {
  return on_ui([&] {
    run_events([id] { return !find_window(id); }, milliseconds);
    // True means the time ran out with the window still open, false that it has gone.
    return find_window(id) != nullptr;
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
    if (FrameWindow* w = find_window(id)) w->set_enabled(enabled);
  });
}

bool is_window_enabled(WindowId id) {
  return on_ui([&] {
    FrameWindow* w = find_window(id);
    // Asks Windows for the present state; an unknown id counts as disabled.
    return w && IsWindowEnabled(w->hwnd);
  });
}

std::string window_title(WindowId id) {
  return on_ui([&] {
    FrameWindow* w = find_window(id);
    // An unknown id gives the same empty text as a window without a title; window_exists tells
    // them apart.
    return w ? w->title : std::string();
  });
}

}  // namespace tk
