#include "updates/download_lists.h"

#include <gtest/gtest.h>

using namespace brisklet;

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
