/*
 * Fixes the results of the functions behind a download: an address is split into host, port and
 * path, rewritten into the form handed to the client, or refused, and byte counts become the size,
 * speed and percentage labels. The cases are tables of input and expected result, and nothing is
 * fetched. Labels are compared as exact text, so a change of wording, unit or number of decimals
 * shows up here.
 */
#include <gtest/gtest.h>

#include "downloads/download_progress.h"
#include "downloads/url_parts.h"

using namespace brisklet;

TEST(UrlParts, SplitsAsTheLauncherAlwaysHas) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* path;
  };
  // The host comes back in lower case, while the path keeps its capitals, doubled slashes and dot
  // segments. A missing port becomes 80, or 443 for https. In the numeric case %32 decodes to the
  // digit 2, so %3232 is 232, which as one 32-bit number is 0.0.0.232. An address that is refused
  // gives an empty host, port 0 and an empty path together.
  const Case cases[] = {
      {"http://MyHost:81/a/b?x=1", "myhost", 81, "/a/b?x=1"},
      {"HTTP://Alpha/x", "alpha", 80, "/x"},
      {"http://alpha", "alpha", 80, "/"},
      {"alpha/dir/file", "alpha", 80, "/dir/file"},
      {"http://update.example//briskletnew/natives", "update.example", 80, "//briskletnew/natives"},
      {"https://Secure.Example/p/Q?A=B", "secure.example", 443, "/p/Q?A=B"},
      {"HTTPS://secure.example:8443", "secure.example", 8443, "/"},
      {"http://127.0.0.1:5000/update//briskletnew/checkversion", "127.0.0.1", 5000,
       "/update//briskletnew/checkversion"},
      // The host's name elsewhere in the address, user info, IPv6, a query
      // right after the host, dot segments.
      {"http://h/file.jar", "h", 80, "/file.jar"},
      {"http://user:pw@Host.example/x", "host.example", 80, "/x"},
      {"http://[::1]:8080/a", "[::1]", 8080, "/a"},
      {"http://example.com?x=/y", "example.com", 80, "/?x=/y"},
      {"http://h/a/../b#part", "h", 80, "/a/../b"},
      {"alpha:81/x", "alpha", 81, "/x"},
      {"%3232", "0.0.0.232", 80, "/"},  // decoded, then read as an IPv4 number, as the client does
      // Nothing to fetch from.
      {"ftp://files.example/x", "", 0, ""},
      {"http://h:99999/x", "", 0, ""},
      {"http://h:00/x", "", 0, ""},
      {"http://h/a b", "", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
    EXPECT_EQ(UrlPort(c.url), c.port) << c.url;
    EXPECT_EQ(UrlPath(c.url), c.path) << c.url;
  }
  EXPECT_EQ(UrlForClient("alpha/dir"), "http://alpha/dir");
  EXPECT_EQ(UrlForClient("https://a.example/x"), "https://a.example/x");
  // The fragment is cut off, but user info, the doubled slash and the dot segments go to the
  // client as written.
  EXPECT_EQ(UrlForClient("http://user:pw@h//a/../b?q=1#part"), "http://user:pw@h//a/../b?q=1");
  EXPECT_EQ(UrlForClient("ftp://files.example/x"), "");
  EXPECT_TRUE(UrlIsHttps("HTTPS://a.example/"));
  EXPECT_FALSE(UrlIsHttps("http://https.example/"));
}

TEST(UrlParts, OnlyWebAddressesAreUsed) {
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

TEST(DownloadProgress, LabelsAndBar) {
  // The unit is 1024 * 1024 bytes, with up to two decimals and no trailing zeros: 3000000 /
  // 1048576 = 2.861 gives 2.86, and 1572864 gives 1.5.
  const std::pair<int64_t, const char*> sizes[] = {{3000000, "文件大小:2.86MB"}, {1572864, "文件大小:1.5MB"},
                                                   {2097152, "文件大小:2MB"},    {73500, "文件大小:0.07MB"},
                                                   {0, "文件大小:0MB"},          {5368709120LL, "文件大小:5120MB"}};
  for (auto [total, text] : sizes) EXPECT_EQ(size_label(total), text) << total;

  // Bytes, then milliseconds: 2048000 bytes in one second are 2000 times 1024. In the last case
  // 1000 bytes in 3 seconds are a third of a KB per second, shown as 0.
  EXPECT_EQ(speed_label(2048000, 1000), "下载速度:2000KB/S");
  EXPECT_EQ(speed_label(16384, 10), "下载速度:1600KB/S");  // the first chunk in the same millisecond
  EXPECT_EQ(speed_label(1000, 3000), "下载速度:0KB/S");

  EXPECT_EQ(progress_percent(3000000, 3000000), 100);
  EXPECT_EQ(progress_percent(3000000, 16384), 0);
  // 99.5 is cut to 99, not rounded, so the bar does not read 100 while a byte is still to come.
  EXPECT_EQ(progress_percent(200, 199), 99);
  // A total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(progress_percent(0, 500), 0);
  EXPECT_EQ(progress_percent(5368709120LL, 5368709120LL / 2), 50);  // beyond 32 bits
}
