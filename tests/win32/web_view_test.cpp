// The web view's browser control on Win32, in a run where Wine's own page
// engine may load: without its Gecko package it makes no documents, so the
// view must ask for it when first made, never before, and fall back.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/toolkit_test_support.h"

using namespace tk;
using namespace toolkit_test;

namespace {

bool page_engine_loaded() { return GetModuleHandleW(L"mshtml.dll") != nullptr; }

// Its own run, where the page engine may load (see tests/CMakeLists.txt).
class PageEngine : public Toolkit {};

// The browser control's windows in the window with this title.
int browser_windows(const std::string& title) {
  int found = 0;
  EnumChildWindows(
      FindWindowW(L"BriskletFrame", std::wstring(title.begin(), title.end()).c_str()),
      [](HWND child, LPARAM count) -> BOOL {
        wchar_t name[32];
        if (GetClassNameW(child, name, 32) && lstrcmpW(name, L"Shell Embedding") == 0) ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

TEST_F(PageEngine, TheFirstWebViewAsksForItAndFallsBackWhenItMakesNoPage) {
  WindowId w = create_window(0, "web", 400, 300);
  attach_frame(w, {}, 0xFF000000, 0);
  show_window(w, 0);
  EXPECT_FALSE(page_engine_loaded());  // start-up and other windows leave it alone

  const ControlId view = add_web_view(w, {10, 10, 380, 280}, "about:blank");
  EXPECT_TRUE(page_engine_loaded());
  EXPECT_EQ(text(view), "网页已在浏览器中打开");
  EXPECT_EQ(browser_windows("web"), 0);  // no empty control over the notice
  EXPECT_EQ(driver::link_target(view), "about:blank");
}
