#include "updates/download_lists.h"

#include <gtest/gtest.h>

using namespace brisklet;

TEST(DownloadLists, OnlyWebAddressesAreUsed) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {
      {"http://pan.example/f/1", true},
      {"https://pan.example/f?id=2&x=3", true},
      {"HTTPS://Pan.Example/", true},
      {"http://", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"C:\\Windows\\notepad.exe", false},
      {"javascript:alert(1)", false},
      {"httpx://h/", false},
      {" http://h/", false},
      {"http://h/a b", false},
      {"http://h/\n--option", false},
      {"ftp://h/f.zip", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_web_address(c.address), c.web) << c.address;
}

TEST(DownloadLists, PageAndDownloadAddressesAreFieldsTwoAndThree) {
  EXPECT_EQ(page_address({"标题", "http://h/page", "http://h/file.zip"}), "http://h/page");
  EXPECT_EQ(download_address({"标题", "http://h/page", "http://h/file.zip"}), "http://h/file.zip");
  EXPECT_EQ(download_address({"标题", "http://h/page", "file:///home"}), "");
  EXPECT_EQ(page_address({"标题", "/etc/passwd"}), "");
  EXPECT_EQ(download_address({"标题", "http://h/page"}), "");
  EXPECT_EQ(download_list_url(addresses_on("http://h"), DownloadList::repack),
            "http://h/update/briskletnew/repack.ini");
  EXPECT_EQ(download_list_url(addresses_on("http://h"), DownloadList::retexture),
            "http://h/update/briskletnew/retexture.ini");
}
