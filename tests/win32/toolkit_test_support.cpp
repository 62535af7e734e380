// The toolkit tests' pictures and input on Win32: GDI+ makes and reads the
// pictures, SendInput clicks as the player's mouse would.
#include "tests/toolkit_test_support.h"

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <gdiplus.h>

#include <memory>

#include "toolkit/win32/frame_window.h"
#include "toolkit/win32/picture.h"
#include "toolkit/win32/registry.h"

namespace toolkit_test {
namespace {

std::wstring wide(const std::string& text) {
  std::wstring out(text.size(), L'\0');
  out.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()))));
  return out;
}

// Looked up in this program's own windows: the tests of other programs share
// the screen, with windows of the same titles and controls of the same ids.
HWND shown_window(const std::string& title) {
  for (tk::WindowId id : tk::registered_windows()) {
    const tk::FrameWindow* window = tk::find_window(id);
    if (window->title == title && IsWindowVisible(window->hwnd)) return window->hwnd;
  }
  return nullptr;
}

HWND control_window(tk::ControlId control) {
  const tk::ControlEntry* entry = tk::find_control_entry(control);
  return entry ? entry->hwnd : nullptr;
}

INPUT mouse_at(POINT at, DWORD flags) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = LONG(at.x * 65535 / (width - 1));
  input.mi.dy = LONG(at.y * 65535 / (height - 1));
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return input;
}

// A press of the left button at a point of the screen and its release at
// another, as the mouse gives them.
void press_at(POINT at, POINT released) {
  INPUT inputs[] = {mouse_at(at, MOUSEEVENTF_MOVE), mouse_at(at, MOUSEEVENTF_LEFTDOWN),
                    mouse_at(released, MOUSEEVENTF_MOVE), mouse_at(released, MOUSEEVENTF_LEFTUP)};
  SendInput(4, inputs, sizeof(INPUT));
  // Handled before anything else moves: a window raised next must not take it.
  do tk::driver::process_events(10);
  while (HIWORD(GetQueueStatus(QS_MOUSE)) != 0);
}

void click_at(POINT at) { press_at(at, at); }

void raise(HWND window) { SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

std::string pixmap(tk::Argb colour, int width, int height) {
  std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int i = 0; i < width * height; ++i) out += {char(colour >> 16), char(colour >> 8), char(colour)};
  return out;
}

}  // namespace

tk::Picture solid_picture(tk::Argb colour, int width, int height, const std::string& format) {
  if (format == "PPM") return pixmap(colour, width, height);
  const std::wstring mime = format == "PNG" ? L"image/png" : format == "JPG" ? L"image/jpeg" : L"image/bmp";
  CLSID encoder;
  if (!tk::picture_encoder(mime, encoder)) return {};
  Gdiplus::Bitmap solid(width, height, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&solid);
    g.Clear(Gdiplus::Color(colour));
  }
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  solid.Save(stream, &encoder, nullptr);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::string bytes(size_t(stat.cbSize.QuadPart), '\0');
  stream->Seek({}, STREAM_SEEK_SET, nullptr);
  ULONG read = 0;
  stream->Read(bytes.data(), ULONG(bytes.size()), &read);
  stream->Release();
  return bytes;
}

Image read_png(const std::string& file) {
  Gdiplus::Bitmap read(wide(file).c_str());
  if (read.GetLastStatus() != Gdiplus::Ok) return {};
  Image image{int(read.GetWidth()), int(read.GetHeight()), {}};
  Gdiplus::BitmapData data;
  Gdiplus::Rect all(0, 0, image.width, image.height);
  read.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const tk::Argb*>(static_cast<const char*>(data.Scan0) + y * data.Stride);
    image.pixels.insert(image.pixels.end(), row, row + image.width);
  }
  read.UnlockBits(&data);
  return image;
}

tk::Rect window_on_screen(const std::string& title) {
  HWND window = shown_window(title);
  RECT r{};
  if (window) GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool press_escape(const std::string& title) {
  HWND window = shown_window(title);
  if (!window) return false;
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  return true;
}

void system_click(const std::string& title, tk::ControlId control) {
  HWND window = shown_window(title);
  HWND child = control_window(control);
  if (!window || !child) return;
  raise(window);  // the windows open centred, one over the other
  RECT r;
  GetWindowRect(child, &r);
  click_at({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void system_press(const std::string& title, int x, int y, int dx, int dy) {
  HWND window = shown_window(title);
  if (!window) return;
  raise(window);
  POINT at{x, y};
  ClientToScreen(window, &at);
  press_at(at, {at.x + dx, at.y + dy});
}

void click_list_row(tk::ControlId list, int row) {
  HWND view = control_window(list);
  if (!view) return;
  raise(GetParent(view));
  SendMessageW(view, LVM_ENSUREVISIBLE, WPARAM(row - 1), FALSE);
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageW(view, LVM_GETITEMRECT, WPARAM(row - 1), reinterpret_cast<LPARAM>(&r));
  POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(view, &at);
  click_at(at);
}

std::function<int()> count_paints(tk::ControlId control) {
  auto paints = std::make_shared<int>(0);
  if (HWND hwnd = control_window(control)) {
    // Kept for the life of the program: the reader may outlive the control.
    auto* kept = new std::shared_ptr<int>(paints);
    SetWindowSubclass(
        hwnd,
        [](HWND h, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data) -> LRESULT {
          if (message == WM_PAINT) ++**reinterpret_cast<std::shared_ptr<int>*>(data);
          return DefSubclassProc(h, message, w, l);
        },
        1, reinterpret_cast<DWORD_PTR>(kept));
  }
  return [paints] { return *paints; };
}

}  // namespace toolkit_test
