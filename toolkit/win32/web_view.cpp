#include "toolkit/win32/web_view.h"

#include <windows.h>
// After windows.h, which they need.
#include <exdisp.h>
#include <ole2.h>
#include <shlwapi.h>

#include <memory>

#include "toolkit/win32/browser_site.h"
#include "toolkit/win32/event_loop.h"
#include "toolkit/win32/painted_control.h"
#include "toolkit/win32/wide.h"

namespace tk {
namespace {

constexpr const char* notice = "网页已在浏览器中打开";
const wchar_t* const host_class = L"BriskletBrowser";
// The HTML document the control shows pages in (the system's page engine).
constexpr CLSID html_document = {0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

// The browser control and what the view uses of it.
struct Browser {
  IOleObject* object = nullptr;
  IWebBrowser2* web = nullptr;

  Browser() = default;
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  ~Browser() {
    if (web) web->Release();
    if (!object) return;
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object->Release();
  }
};

// The control goes with its window, while its own windows are still there to close.
LRESULT CALLBACK host_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) delete reinterpret_cast<Browser*>(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0));
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Without its page engine the control is made, yet never shows a page.
bool page_engine_loads() {
  IUnknown* document = nullptr;
  if (FAILED(CoCreateInstance(html_document, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&document))))
    return false;
  document->Release();
  return true;
}

// The control, in-place active over the whole of `host`; null when a step fails.
std::unique_ptr<Browser> make_browser(HWND host) {
  if (!page_engine_loads()) return nullptr;
  auto browser = std::make_unique<Browser>();
  HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    reinterpret_cast<void**>(&browser->object));
  if (FAILED(result)) return nullptr;
  IOleClientSite* site = new_browser_site(host);
  RECT area;
  GetClientRect(host, &area);
  result = browser->object->SetClientSite(site);
  if (SUCCEEDED(result)) result = browser->object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, host, &area);
  site->Release();
  if (SUCCEEDED(result))
    result = browser->object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser->web));
  // A page's script errors are no dialogs of the launcher's.
  if (SUCCEEDED(result)) browser->web->put_Silent(VARIANT_TRUE);
  return SUCCEEDED(result) ? std::move(browser) : nullptr;
}

// Only pages: other addresses (files, programs) open neither here nor in the player's browser.
bool web_address(const std::string& address) {
  return StrCmpNIA(address.c_str(), "http://", 7) == 0 || StrCmpNIA(address.c_str(), "https://", 8) == 0;
}

bool navigate(Browser& browser, const std::string& address) {
  VARIANT none;
  VariantInit(&none);
  BSTR url = SysAllocString(wide(address).c_str());
  const HRESULT result = browser.web->Navigate(url, &none, &none, &none, &none);
  SysFreeString(url);
  return SUCCEEDED(result);
}

// A window of its own over the view holds the control; false, and no window,
// when the control cannot be made or go to its first address.
bool embed_browser(HWND view, const std::string& address) {
  RECT area;
  GetClientRect(view, &area);
  HWND host = CreateWindowExW(0, window_class(host_class, host_procedure), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              0, 0, area.right, area.bottom, view, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!host) return false;
  std::unique_ptr<Browser> browser = make_browser(host);
  if (browser && (!web_address(address) || navigate(*browser, address))) {
    SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(browser.release()));
    return true;
  }
  browser.reset();  // closed before its window goes
  DestroyWindow(host);
  return false;
}

Browser* browser_of(const ControlEntry& view) {
  HWND host = FindWindowExW(view.hwnd, nullptr, host_class, nullptr);
  return host ? reinterpret_cast<Browser*>(GetWindowLongPtrW(host, GWLP_USERDATA)) : nullptr;
}

}  // namespace

void open_web_view(ControlEntry& view, const std::string& address) {
  view.address = address;
  if (embed_browser(view.hwnd, address)) return;
  view.text = notice;
  InvalidateRect(view.hwnd, nullptr, FALSE);
  if (web_address(address)) open_in_browser(address);
}

void show_in_web_view(ControlEntry& view, const std::string& address) {
  view.address = address;
  if (!web_address(address)) return;
  Browser* browser = browser_of(view);
  if (!browser || !navigate(*browser, address)) open_in_browser(address);
}

}  // namespace tk
