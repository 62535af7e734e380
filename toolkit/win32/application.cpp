// The toolkit's UI thread: its hidden message window, the hand-over of work
// from other threads, the event loop, the clipboard and the built-in pictures.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gdiplus.h>
#include <ole2.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "toolkit/posted_writes.h"
#include "toolkit/win32/event_loop.h"
#include "toolkit/win32/frame_window.h"
#include "toolkit/win32/wide.h"

namespace tk {
namespace {

constexpr UINT run_message = WM_APP + 1;
constexpr UINT_PTR flush_timer = 1;

// init sets this and messages before it stores running, so a thread that reads running as true
// also sees both.
DWORD ui_thread = 0;
HWND messages = nullptr;  // message-only: works through every modal loop
std::atomic<bool> running{false};

LRESULT CALLBACK message_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == run_message) {
    // Takes back the heap copy that post let go of, so it is freed once the call is over.
    std::unique_ptr<std::function<void()>> fn(reinterpret_cast<std::function<void()>*>(lparam));
    (*fn)();
    return 0;
  }
  if (message == WM_TIMER && wparam == flush_timer) {
    // A window timer repeats until killed. Killing it before the writes are applied, not after,
    // spares a timer set again while they run.
    KillTimer(hwnd, flush_timer);
    apply_posted_writes();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Escape and Enter go to the frame window they were typed in, as a dialog's would.
bool frame_key(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_ESCAPE && msg.wParam != VK_RETURN)) return false;
  // The key message names the focused window, often a child control, hence the climb to its
  // top-level ancestor. A true result makes run_events drop the key undispatched.
  FrameWindow* frame = FrameWindow::of(GetAncestor(msg.hwnd, GA_ROOT));
  return frame && frame->key(UINT(msg.wParam));
}

}  // namespace

const wchar_t* window_class(const wchar_t* name, WNDPROC procedure) {
  // A name is registered once; a later call with the same name and another procedure keeps the
  // first procedure.
  static std::map<std::wstring, bool> registered;
  if (!registered[name]) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"APPICON");
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
    registered[name] = true;
  }
  return name;
}

void init(int, char**) {
  ui_thread = GetCurrentThreadId();
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  static ULONG_PTR gdiplus = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
  messages = CreateWindowExW(0, window_class(L"BriskletMessages", message_procedure), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  running = messages != nullptr;
}

bool on_ui_thread() { return running && GetCurrentThreadId() == ui_thread; }

void post(std::function<void()> fn) {
  if (!running) return;
  auto* held = new std::function<void()>(std::move(fn));
  // The message carries a bare pointer, so ownership passes to message_procedure only if the
  // posting succeeds; otherwise the copy is freed here.
  if (!PostMessageW(messages, run_message, 0, reinterpret_cast<LPARAM>(held))) delete held;
}

// Blocks a worker until fn has run, which is why the posted lambda may capture this frame's locals
// by reference. Before init has succeeded, fn is not called at all.
void run_on_ui(const std::function<void()>& fn) {
  if (on_ui_thread()) {
    apply_posted_writes();
    fn();
    return;
  }
  if (!running) return;
  std::mutex lock;
  std::condition_variable signal;
  bool done = false;
  post([&] {
    apply_posted_writes();  // the caller's own earlier writes come first
    fn();
    // Notifying under the lock keeps the waiter from returning, and destroying signal, while
    // notify_one still uses it.
    std::lock_guard guard(lock);
    done = true;
    signal.notify_one();
  });
  std::unique_lock wait_lock(lock);
  // The predicate covers work that finished before the wait began, as well as spurious wake-ups.
  signal.wait(wait_lock, [&] { return done; });
}

// A negative time means no limit. The deadline is looked at only when the queue is empty, so 0
// still handles what is waiting and then returns.
void run_events(const std::function<bool()>& done, int milliseconds) {
  const long long end = milliseconds < 0 ? -1 : steady_ms() + milliseconds;
  while (!done()) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));  // for the loop outside this one
        return;
      }
      if (frame_key(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    const long long left = end < 0 ? INFINITE : end - steady_ms();
    if (end >= 0 && left <= 0) return;
    // MWMO_INPUTAVAILABLE also wakes for input already seen but left in the queue, which the wait
    // would otherwise sleep through.
    MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(left), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void process_pending_events() {
  if (on_ui_thread()) run_events([] { return false; }, 0);
}

int screen_frame_ms() {
  HDC screen = GetDC(nullptr);
  const int rate = GetDeviceCaps(screen, VREFRESH);
  ReleaseDC(nullptr, screen);
  // Rates of 0 and 1 stand for the hardware's default, so 60 is assumed: 1000 / 60 gives 16 ms,
  // while 144 Hz gives 6.
  return 1000 / (rate > 1 ? rate : 60);
}

void flush_posted_writes_in(int milliseconds) {
  if (milliseconds <= 0)
    post(apply_posted_writes);
  else
    SetTimer(messages, flush_timer, UINT(milliseconds), nullptr);
}

void copy_to_clipboard(const std::string& text) {
  run_on_ui([&] {
    const std::wstring w = wide(text);
    if (!OpenClipboard(messages)) return;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t))) {
      memcpy(GlobalLock(memory), w.c_str(), (w.size() + 1) * sizeof(wchar_t));
      GlobalUnlock(memory);
      // Once the call succeeds the system owns the memory, so it is freed only on failure.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
  });
}

Picture builtin_picture(const std::string& name) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, wide(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  // An unknown name gives an empty picture. Resource memory belongs to the module and needs no
  // release.
  if (!loaded) return {};
  return Picture(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

}  // namespace tk
