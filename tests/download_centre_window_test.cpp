#include "updates/download_centre_window.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "base/text_codec.h"
#include "environment.h"
#include "net_test_support.h"
#include "player_support.h"
#include "this_system.h"
#include "toolkit/test_driver.h"

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

// The download centre's controls as a player finds them.
struct Centre {
  tk::WindowId window = 0;
  tk::ControlId list = 0, repack = 0, retexture = 0, open = 0, page = 0;

  explicit Centre(tk::WindowId w) : window(w) {
    for (tk::ControlId c : tk::driver::controls(w)) {
      const tk::ControlKind kind = tk::driver::kind(c);
      if (kind == tk::ControlKind::list_view) list = c;
      if (kind == tk::ControlKind::image_toggle) (repack ? retexture : repack) = c;
      if (kind == tk::ControlKind::button) open = c;
      if (kind == tk::ControlKind::web_view) page = c;
    }
  }
  bool loaded() const { return tk::is_enabled(repack) && tk::is_enabled(retexture); }
  bool shows(const std::string& address) const { return tk::driver::link_target(page) == address; }
  std::vector<std::string> titles() const {
    std::vector<std::string> shown;
    for (int r = 1; r <= tk::item_count(list); ++r) shown.push_back(tk::cell(list, r, 1));
    return shown;
  }
};

using Titles = std::vector<std::string>;

class DownloadCentreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.server.get("/update/briskletnew/retexture.ini", [this](const httplib::Request&, httplib::Response& r) {
      gate.wait();
      r.set_content(utf8_to_gb18030("高清材质|" + served.url("/pages/t1.html") + "|https://dl.example/t1.zip@"),
                    "text/plain");
    });
    ASSERT_NE(served.server.start(), 0);
    addresses = addresses_on(served.server.base_url());
    served.add("update/briskletnew/repack.ini",
               utf8_to_gb18030("整合包一|" + served.url("/pages/r1.html") + "|http://dl.example/r1.zip@\r\n" +
                               "整合包二|file:///etc/passwd|/usr/bin/xterm@\r\n只有标题@\r\n"));
    for (const char* page : {"pages/r1.html", "pages/t1.html"}) served.add(page, "<html><body>page</body></html>");
    if (!test::opens_through_a_program_on_path()) return;
    // A stand-in opener on PATH notes what it was asked to open.
    test::write_bytes(bin() / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + opened_file().string() + "\"\n");
    fs::permissions(bin() / "xdg-open", fs::perms::owner_all);
    old_path = std::getenv("PATH");
    test::set_environment("PATH", bin().string() + ":" + old_path);
  }
  void TearDown() override {
    gate.open();
    if (!old_path.empty()) test::set_environment("PATH", old_path);
    tk::driver::reset();
  }
  // What the desktop was handed, where a stand-in opener sees it; Windows
  // opens through its shell, which no stand-in replaces.
  void expect_opened(const std::string& addresses) const {
    if (!test::opens_through_a_program_on_path()) return;
    EXPECT_TRUE(test::eventually([&] { return opened() == addresses; })) << opened();
  }
  fs::path bin() const { return served.folder.path() / "bin"; }
  fs::path opened_file() const { return served.folder.path() / "opened.txt"; }
  std::string opened() const { return test::read_bytes(opened_file()); }

  // Opens the download centre and plays `script` on a thread of its own once
  // the repack list is in; the window is closed afterwards.
  void play(const std::function<void(const Centre&)>& script) {
    std::atomic<tk::WindowId> shown{0};
    tk::driver::when_shown("", [&](tk::WindowId w) { shown = w; });
    std::thread player([&] {
      ASSERT_TRUE(test::eventually([&] { return shown != 0; }));
      const Centre c(shown);
      EXPECT_TRUE(test::eventually([&] { return requests_for("/update/briskletnew/repack.ini") > 0 && c.loaded(); }));
      script(c);
      tk::close_window(shown);
    });
    open_download_centre(addresses);
    player.join();
  }
  // The page the web view shows, at `path` of the server; where the view
  // draws pages itself, also fetched once.
  void expect_page(const Centre& c, const std::string& address, const std::string& path) const {
    EXPECT_TRUE(test::eventually([&] { return c.shows(address); })) << address;
    if (!test::web_view_draws_pages()) return;
    EXPECT_TRUE(test::eventually([&] { return requests_for(path) == 1; })) << path;
  }
  int requests_for(const std::string& path) const {
    int n = 0;
    for (const auto& r : served.server.requests()) n += r.target == path;
    return n;
  }

  test::ServedFolder served;
  test::TempRunDir run_dir;
  Addresses addresses;
  test::Gate gate;
  std::string old_path;
};

}  // namespace

TEST_F(DownloadCentreTest, OpensOnTheRepackListAndShowsTheClickedPage) {
  play([&](const Centre& c) {
    EXPECT_TRUE(tk::is_checked(c.repack));
    EXPECT_FALSE(tk::is_checked(c.retexture));
    EXPECT_FALSE(tk::is_enabled(c.open));
    EXPECT_EQ(c.titles(), (Titles{"整合包一", "整合包二", "只有标题"}));
    expect_page(c, addresses.download_centre + "/m/?post=2", "/centre/m/?post=2");

    tk::set_selected_index(c.list, 1);
    EXPECT_TRUE(tk::is_enabled(c.open));
    expect_page(c, served.url("/pages/r1.html"), "/pages/r1.html");
    tk::driver::click(c.open);
    expect_opened("http://dl.example/r1.zip\n");
  });
}

TEST_F(DownloadCentreTest, SwitchingListsDisablesTheTogglesAndNeedsANewRowClick) {
  play([&](const Centre& c) {
    tk::set_selected_index(c.list, 1);
    tk::driver::click(c.retexture);
    ASSERT_TRUE(test::eventually([&] { return requests_for("/update/briskletnew/retexture.ini") == 1; }));
    EXPECT_FALSE(tk::is_enabled(c.repack));
    EXPECT_FALSE(tk::is_enabled(c.retexture));
    EXPECT_FALSE(tk::is_enabled(c.open));
    EXPECT_TRUE(tk::is_checked(c.retexture));
    EXPECT_FALSE(tk::is_checked(c.repack));
    gate.open();
    ASSERT_TRUE(test::eventually([&] { return c.loaded(); }));
    EXPECT_EQ(c.titles(), Titles{"高清材质"});
    EXPECT_FALSE(tk::is_enabled(c.open));

    tk::set_selected_index(c.list, 1);
    expect_page(c, served.url("/pages/t1.html"), "/pages/t1.html");
    tk::driver::click(c.open);
    expect_opened("https://dl.example/t1.zip\n");
  });
}

TEST_F(DownloadCentreTest, AddressesThatAreNoWebAddressesAreRefused) {
  play([&](const Centre& c) {
    // A program or a local file is not handed to the opener.
    tk::set_selected_index(c.list, 2);
    tk::driver::click(c.open);
    // A record without addresses selects, and opens nothing.
    tk::set_selected_index(c.list, 3);
    EXPECT_TRUE(tk::is_enabled(c.open));
    tk::driver::click(c.open);
    // A good row afterwards shows that the page and the opener work.
    tk::set_selected_index(c.list, 1);
    expect_page(c, served.url("/pages/r1.html"), "/pages/r1.html");
    tk::driver::click(c.open);
    expect_opened("http://dl.example/r1.zip\n");
  });
}
