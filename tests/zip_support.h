#pragma once
// ZIP archives written for tests with minizip's writer.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <string>
#include <vector>

#include "base/dir_layout.h"

namespace brisklet::test {

struct Entry {
  Entry(std::string n, std::string d, unsigned long mode = 0, unsigned long dos = 0, bool store = false,
        std::string extra_field = {})
      : name(std::move(n)),
        data(std::move(d)),
        unix_mode(mode),
        dos_attributes(dos),
        stored(store),
        extra(std::move(extra_field)) {}
  std::string name;
  std::string data;
  unsigned long unix_mode;  // 0: made on DOS
  unsigned long dos_attributes;
  bool stored;
  std::string extra;  // extra field (local and central)
};

// Writes a ZIP archive with minizip's writer.
inline void make_zip(const Path& file, const std::vector<Entry>& entries) {
  std::filesystem::create_directories(file.parent_path());
  // minizip's writer opens a narrow name in the system's code page.
  zipFile zip = zipOpen64(file.string().c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const Entry& e : entries) {
    zip_fileinfo info{};
    info.tmz_date = {0, 30, 12, 15, 5, 2013};  // 2013-06-15 12:30:00
    info.external_fa = e.unix_mode ? (e.unix_mode << 16) : e.dos_attributes;
    uLong made_by = e.unix_mode ? (3 << 8) | 20 : 20;
    ASSERT_EQ(zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, e.extra.data(), uInt(e.extra.size()), e.extra.data(),
                                      uInt(e.extra.size()), nullptr, e.stored ? 0 : Z_DEFLATED, 6, 0, -MAX_WBITS,
                                      DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, made_by, 0, 0),
              ZIP_OK);
    zipWriteInFileInZip(zip, e.data.data(), unsigned(e.data.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
}

}  // namespace brisklet::test
