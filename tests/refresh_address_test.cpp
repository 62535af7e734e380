/*
 * Passes server answers to archive_source and checks whether the answer itself or the mirror's
 * address comes back, along with the from_mirror flag. An accepted answer loses its trailing line
 * ending and otherwise stays as written, including an upper-case scheme. A leading space, an inner
 * space, a second line or a missing host sends the choice to the mirror.
 */
#include "updates/refresh_address.h"

#include <gtest/gtest.h>

using namespace brisklet;

TEST(ArchiveSource, OnlyAWebAddressIsFetchedAnythingElseGoesToTheMirror) {
  const std::string mirror = "http://mirror.example/svn/trunk/natives.zip";
  struct Case {
    const char* answer;
    const char* url;  // nullptr: the mirror
  };
  const Case cases[] = {
      {"http://update.example/natives.zip", "http://update.example/natives.zip"},
      {"https://update.example/n.zip\r\n", "https://update.example/n.zip"},
      {"HTTP://update.example/n.zip\n", "HTTP://update.example/n.zip"},
      {"", nullptr},
      {"\r\n", nullptr},
      {"file:///etc/passwd", nullptr},
      {"ftp://update.example/natives.zip", nullptr},
      {"javascript:alert(1)", nullptr},
      {"update.example/natives.zip", nullptr},
      {"http://", nullptr},
      {"http:///etc/passwd", nullptr},
      {"<html><body>error 404</body></html>", nullptr},
      {"http://a.example/n.zip\r\nhttp://b.example/n.zip", nullptr},
      {"http://a.example/n zip", nullptr},
      {" http://a.example/n.zip", nullptr},
  };
  for (const Case& c : cases) {
    const ArchiveSource source = archive_source(c.answer, mirror);
    EXPECT_EQ(source.url, c.url ? c.url : mirror) << c.answer;
    // Both results hang on the same null, so an address and a flag that disagree fail the case.
    EXPECT_EQ(source.from_mirror, c.url == nullptr) << c.answer;
  }
}
