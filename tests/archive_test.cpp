#include "archive/archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <ctime>

#include "archive/archive_entries.h"
#include "archive/entry_writer.h"
#include "platform/file_io.h"
#include "descriptor_limits.h"
#include "test_support.h"
#include "this_system.h"
#include "zip_support.h"

using namespace brisklet;
using test::Entry;
using test::make_zip;

namespace {

// An extended-timestamp extra field holding modification and access times.
std::string unix_times(int32_t modify, int32_t access) {
  std::string f = "\x55\x54";
  f += char(9), f += char(0), f += char(3);
  for (int32_t v : {modify, access})
    for (int i = 0; i < 4; ++i) f += char((uint32_t(v) >> (8 * i)) & 0xFF);
  return f;
}

class ArchiveTest : public ::testing::Test {
 protected:
  test::TempRunDir dir;
  Path dest() { return dir.path() / "dest"; }
  Path zip() { return dir.path() / "a.zip"; }
  void SetUp() override { std::filesystem::create_directories(dest()); }
  // Names in the destination left by an unfinished write.
  std::vector<std::string> temporaries() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dest()))
      if (e.path().filename().string().starts_with(".brisklet-")) names.push_back(e.path().string());
    return names;
  }
  std::vector<std::string> tree() {
    std::vector<std::string> names;
    for (auto it = std::filesystem::recursive_directory_iterator(dir.path());
         it != std::filesystem::recursive_directory_iterator(); ++it)
      names.push_back(test::relative_text(it->path(), dir.path()));
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST_F(ArchiveTest, ExtractsFilesAndFoldersBelowTheDestinationOnly) {
  std::filesystem::create_directories(dest() / "keep");
  test::write_bytes(dest() / "keep/old.txt", "untouched");
  test::write_bytes(dest() / "natives/lwjgl.dll", "old content");
  make_zip(zip(), {{"natives/lwjgl.dll", "new dll"},
                   {"empty/folder/", ""},
                   {"a/../../evil.dll", "x"},
                   {"../evil2.dll", "x"},
                   {"C:\\Windows\\evil3.dll", "x"},
                   {"stored.bin", std::string(1000, 'z'), 0, 0, true}});
  EXPECT_EQ(UnpackArchive(dest(), zip()).not_landed, (std::vector<std::string>{"../evil2.dll"}));
  EXPECT_EQ(test::read_bytes(dest() / "natives/lwjgl.dll"), "new dll");
  EXPECT_EQ(test::read_bytes(dest() / "keep/old.txt"), "untouched");
  EXPECT_TRUE(std::filesystem::is_directory(dest() / "empty/folder"));
  EXPECT_EQ(test::read_bytes(dest() / "evil.dll"), "x");
  EXPECT_EQ(test::read_bytes(dest() / "Windows/evil3.dll"), "x");
  EXPECT_EQ(test::read_bytes(dest() / "stored.bin"), std::string(1000, 'z'));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "evil2.dll"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "evil.dll"));
}

TEST_F(ArchiveTest, EntriesAreListedAsStoredAndOneIsReadWhole) {
  const std::string big = test::random_bytes(5000, 9);
  make_zip(zip(), {{"index.json", "{}"}, {"../up.txt", "x"}, {"link", "/etc/passwd", 0120777}, {"big.bin", big}});
  const auto entries = list_archive_entries(zip());
  ASSERT_TRUE(entries);
  std::vector<std::pair<std::string, bool>> listed;
  for (const StoredEntry& e : *entries) listed.emplace_back(e.name, e.link);
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, bool>>{
                        {"index.json", false}, {"../up.txt", false}, {"link", true}, {"big.bin", false}}));
  EXPECT_EQ(read_archive_entry(zip(), "index.json", 100), "{}");
  EXPECT_EQ(read_archive_entry(zip(), "big.bin", 5000), big);
  EXPECT_FALSE(read_archive_entry(zip(), "big.bin", 4999));    // beyond the limit
  EXPECT_FALSE(read_archive_entry(zip(), "INDEX.JSON", 100));  // names match exactly
  EXPECT_FALSE(read_archive_entry(zip(), "missing", 100));
  test::write_bytes(dir.path() / "junk.zip", "this is not a zip archive");
  EXPECT_FALSE(list_archive_entries(dir.path() / "junk.zip"));
  EXPECT_FALSE(read_archive_entry(dir.path() / "junk.zip", "index.json", 100));
  EXPECT_TRUE(std::filesystem::is_empty(dest()));
}

TEST_F(ArchiveTest, ANameHoldingANulIsLeftOut) {
  make_zip(zip(), {{"META-INF?x/MANIFEST.MF", "planted"}, {"ok.txt", "kept"}});
  std::string bytes = test::read_bytes(zip());
  for (size_t at; (at = bytes.find("META-INF?x")) != std::string::npos;) bytes[at + 8] = '\0';  // both headers
  test::write_bytes(zip(), bytes);
  const UnpackResult result = UnpackArchive(
      dest(), zip(), [](const std::string& name) { return name.starts_with("META-INF/") ? std::string() : name; });
  EXPECT_EQ(result.not_landed.size(), 1u);
  EXPECT_EQ(result.landed, 1u);
  EXPECT_FALSE(std::filesystem::exists(dest() / "META-INF"));
  EXPECT_EQ(test::read_bytes(dest() / "ok.txt"), "kept");
}

TEST_F(ArchiveTest, AnEntryTooDeepIsLeftOutAndEveryLaterOneWritten) {
  std::string deep;  // one part more than allowed, each held open while writing, yet a short name
  for (size_t i = 0; i < most_entry_name_parts; ++i) deep += "d/";
  // Large enough to be written as it inflates, before any later entry.
  std::vector<Entry> entries{{deep + "x", test::random_bytes((1 << 20) + 5000, 9)}};
  for (int i = 0; i < 300; ++i) entries.push_back({"later/file" + std::to_string(i), std::to_string(i)});
  make_zip(zip(), entries);
  UnpackResult result;
  {
    test::OpenFileLimit common(1024);
    result = UnpackArchive(dest(), zip());
  }
  EXPECT_EQ(result.not_landed, (std::vector<std::string>{deep + "x"}));
  EXPECT_EQ(result.landed, 300u);
  EXPECT_FALSE(std::filesystem::exists(dest() / "d"));
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(test::read_bytes(dest() / ("later/file" + std::to_string(i))), std::to_string(i)) << i;
}

TEST_F(ArchiveTest, AFolderWalkThatRunsOutOfDescriptorsGivesThemBack) {
  if (!test::OpenFileLimit::works()) GTEST_SKIP() << "this system sets no limit of open files";
  std::vector<std::string> deep(most_entry_name_parts - 1, "d");  // allowed, but deeper than the files left to open
  deep.push_back("x");
  EntryWriter writer(open_confined_root(dest()));
  {
    test::SpareDescriptors few(20);
    UnpackedEntry entry;
    entry.parts = deep;
    writer.write_now(entry, [](int) { return true; });
    for (int i = 0; i < 50; ++i) {
      entry.parts = {"later", "file" + std::to_string(i)};
      writer.write_now(entry, [](FileHandle file) { return write_all(file, "x", 1); });
    }
    EXPECT_EQ(writer.not_written().size(), 1u);
  }
  for (int i = 0; i < 50; ++i) EXPECT_EQ(test::read_bytes(dest() / ("later/file" + std::to_string(i))), "x") << i;
}

TEST_F(ArchiveTest, LongNamesLargeEntriesAndAbsurdExpansions) {
  std::string long_name;  // longer than any fixed name buffer; cleaned to "deep/long.txt"
  while (long_name.size() < 5000) long_name += "./";
  long_name += "deep/long.txt";
  const std::string bomb(8 << 20, '\0');                     // 8 MB from about 8 KB: a ratio near 1000:1
  const std::string large = test::random_bytes(3 << 20, 5);  // written as it inflates, not held
  make_zip(zip(), {{long_name, "far down"},
                   {"big/large.bin", large},
                   {"bomb.bin", bomb},
                   {"small_zeros.bin", std::string(100000, '\0')},  // highly compressible but small: kept
                   {"after.txt", "still extracted"}});
  EXPECT_EQ(UnpackArchive(dest(), zip()).not_landed, (std::vector<std::string>{"bomb.bin"}));
  EXPECT_EQ(test::read_bytes(dest() / "deep/long.txt"), "far down");
  EXPECT_FALSE(std::filesystem::exists(dest() / "bomb.bin"));
  EXPECT_EQ(test::read_bytes(dest() / "small_zeros.bin"), std::string(100000, '\0'));
  EXPECT_EQ(test::read_bytes(dest() / "after.txt"), "still extracted");
  EXPECT_EQ(test::read_bytes(dest() / "big/large.bin"), large);
  EXPECT_EQ(tree(), (std::vector<std::string>{"a.zip", "dest", "dest/after.txt", "dest/big", "dest/big/large.bin",
                                              "dest/deep", "dest/deep/long.txt", "dest/small_zeros.bin"}));
}

TEST(ArchiveLimits, RefuseAbsurdRatiosAndTotals) {
  const uint64_t mb = 1 << 20, gb = uint64_t(1) << 30;
  struct Case {
    uint64_t size, compressed, written_before;
    bool allowed;
  };
  const Case cases[] = {
      {100 * mb, 1 * mb, 0, true},          // 100:1, a very repetitive real file
      {200 * mb, 1 * mb, 0, true},          // exactly the limit
      {201 * mb, 1 * mb, 0, false},         // past it
      {1 * mb, 10, 0, true},                // small entries may expand freely
      {1 * mb + 1, 10, 0, false},           //
      {1 * gb, 1 * gb, 3 * gb, true},       // a stored entry filling the whole allowance
      {1 * gb, 1 * gb, 3 * gb + 1, false},  // past the archive's total
      {10, 10, 5 * gb, false},              // nothing more once the total is spent
  };
  for (const Case& c : cases)
    EXPECT_EQ(archive_entry_allowed(c.size, c.compressed, c.written_before), c.allowed)
        << c.size << " from " << c.compressed << " after " << c.written_before;
}

TEST_F(ArchiveTest, LinksAreNeverCreatedNorFollowed) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  const Path outside = dir.path() / "outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directory_symlink(outside, dest() / "linkdir");
  test::write_bytes(outside / "target.txt", "safe");
  std::filesystem::create_symlink(outside / "target.txt", dest() / "file.txt");
  make_zip(zip(), {{"link", "/etc/passwd", 0120777},
                   {"linkdir/planted.txt", "through a link"},
                   {"file.txt", "replaced, not followed"}});
  EXPECT_EQ(UnpackArchive(dest(), zip()).not_landed, (std::vector<std::string>{"link", "linkdir/planted.txt"}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dest() / "link")));
  EXPECT_FALSE(std::filesystem::exists(outside / "planted.txt"));
  EXPECT_EQ(test::read_bytes(outside / "target.txt"), "safe");
  EXPECT_FALSE(std::filesystem::is_symlink(dest() / "file.txt"));
  EXPECT_EQ(test::read_bytes(dest() / "file.txt"), "replaced, not followed");
}

TEST_F(ArchiveTest, PermissionsFollowTheEntry) {
  if (!test::keeps_mode_bits()) GTEST_SKIP() << "this system keeps no mode bits";
  make_zip(zip(), {{"run.sh", "#!/bin/sh\n", 0100755},
                   {"plain.txt", "x", 0100644},
                   {"open.sh", "#!/bin/sh\n", 0100777},
                   {"open.txt", "x", 0100666},
                   {"readonly.txt", "x", 0, 0x01},
                   {"dos.txt", "x"}});
  EXPECT_TRUE(UnpackArchive(dest(), zip()).complete());
  auto mode = [&](const char* name) {
    struct stat st {};
    ::stat((dest() / name).string().c_str(), &st);
    return st.st_mode & 0777;
  };
  EXPECT_EQ(mode("run.sh"), 0755u);
  EXPECT_EQ(mode("plain.txt"), 0644u);
  EXPECT_EQ(mode("readonly.txt"), 0444u);
  EXPECT_EQ(mode("dos.txt"), 0644u);
  // The umask holds as for any file made here, and nothing is writable by others.
  const mode_t umask_now = ::umask(0);
  ::umask(umask_now);
  EXPECT_EQ(mode("open.sh"), 0777u & ~umask_now & ~0002u);
  EXPECT_EQ(mode("open.txt"), 0666u & ~umask_now & ~0002u);
  EXPECT_EQ(mode("open.txt") & 0002u, 0u);
}

TEST_F(ArchiveTest, TimesFollowTheEntry) {
  make_zip(zip(), {{"dos.txt", "x"}, {"stamped.txt", "x", 0100644, 0, false, unix_times(1400000000, 1400000500)}});
  EXPECT_TRUE(UnpackArchive(dest(), zip()).complete());
  struct stat st {};
  ::stat((dest() / "dos.txt").string().c_str(), &st);
  const std::tm local = *std::localtime(&st.st_mtime);  // one thread here
  EXPECT_EQ(local.tm_year + 1900, 2013);
  EXPECT_EQ(local.tm_mon + 1, 6);
  EXPECT_EQ(local.tm_hour, 12);
  EXPECT_EQ(local.tm_min, 30);
  ::stat((dest() / "stamped.txt").string().c_str(), &st);
  EXPECT_EQ(st.st_mtime, 1400000000);
  EXPECT_EQ(st.st_atime, 1400000500);
}

TEST_F(ArchiveTest, EmptyMissingAndDamagedArchives) {
  make_zip(zip(), {});
  EXPECT_FALSE(UnpackArchive(dest(), zip()).read_whole);  // minizip opens no archive without entries
  EXPECT_FALSE(UnpackArchive(dest(), dir.path() / "missing.zip").read_whole);
  test::write_bytes(dir.path() / "junk.zip", "this is not a zip archive");
  EXPECT_FALSE(UnpackArchive(dest(), dir.path() / "junk.zip").read_whole);
  EXPECT_TRUE(std::filesystem::is_empty(dest()));

  // A damaged entry is left out; the entries before it are extracted.
  std::string good = test::random_bytes(20000, 3);
  make_zip(zip(), {{"first.bin", good}, {"second.bin", test::random_bytes(20000, 4)}});
  std::string bytes = test::read_bytes(zip());
  size_t second = bytes.find("second.bin");
  bytes[second + 100] ^= 0x55;  // inside the second entry's compressed data
  test::write_bytes(zip(), bytes);
  EXPECT_EQ(UnpackArchive(dest(), zip()).not_landed, (std::vector<std::string>{"second.bin"}));
  EXPECT_EQ(test::read_bytes(dest() / "first.bin"), good);
  EXPECT_FALSE(std::filesystem::exists(dest() / "second.bin"));
  for (const auto& e : std::filesystem::directory_iterator(dest()))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos);
}

TEST_F(ArchiveTest, BytesInMemoryUnpackAsTheFileWould) {
  const std::string large = test::random_bytes(3 << 20, 8);  // read past the reader's buffer
  make_zip(zip(), {{"natives/lwjgl.so", "held", 0100755},
                   {"big/large.bin", large},
                   {"../evil.so", "x"},
                   {"stored.txt", "as is", 0, 0, true}});
  const std::string bytes = test::read_bytes(zip());
  test::write_bytes(zip(), "replaced on disk after the check");
  const UnpackResult result = UnpackArchiveBytes(
      dest(), bytes, [](const std::string& name) { return name == "stored.txt" ? std::string() : "in/" + name; });
  EXPECT_EQ(result.landed, 2u);
  EXPECT_EQ(result.not_landed, (std::vector<std::string>{"../evil.so"}));
  EXPECT_EQ(test::read_bytes(dest() / "in/natives/lwjgl.so"), "held");
  EXPECT_EQ(test::read_bytes(dest() / "in/big/large.bin"), large);
  EXPECT_EQ(tree(), (std::vector<std::string>{"a.zip", "dest", "dest/in", "dest/in/big", "dest/in/big/large.bin",
                                              "dest/in/natives", "dest/in/natives/lwjgl.so"}));

  std::filesystem::remove_all(dest());
  std::filesystem::create_directories(dest());
  for (std::string_view damaged : {std::string_view(), std::string_view(bytes).substr(0, bytes.size() / 2),
                                   std::string_view("this is not a zip archive")})
    UnpackArchiveBytes(dest(), damaged);
  EXPECT_TRUE(std::filesystem::is_empty(dest()));
}

TEST_F(ArchiveTest, LaterEntriesOfOneNameWinAcrossThreadsAndFolders) {
  std::vector<Entry> entries;
  for (int i = 0; i < 600; ++i)  // more folders than a thread keeps open
    entries.push_back({"f" + std::to_string(i % 200) + "/sub/file" + std::to_string(i) + ".txt", std::to_string(i)});
  const std::string large = test::random_bytes((1 << 20) + 5000, 7);  // written as it inflates, not held
  entries.push_back({"order/one", "held first"});
  entries.push_back({"order/one", large});
  entries.push_back({"order/two", large});
  entries.push_back({"order/two", "held last"});
  entries.push_back({"order/three", "first"});
  entries.push_back({"order/three", "second"});
  make_zip(zip(), entries);
  EXPECT_TRUE(UnpackArchive(dest(), zip()).complete());
  for (int i = 0; i < 600; ++i)
    ASSERT_EQ(test::read_bytes(dest() / ("f" + std::to_string(i % 200) + "/sub/file" + std::to_string(i) + ".txt")),
              std::to_string(i));
  EXPECT_EQ(test::read_bytes(dest() / "order/one"), large);
  EXPECT_EQ(test::read_bytes(dest() / "order/two"), "held last");
  EXPECT_EQ(test::read_bytes(dest() / "order/three"), "second");
  EXPECT_TRUE(temporaries().empty());
}

TEST_F(ArchiveTest, OnlyStoredAndDeflatedEntriesAreUnpacked) {
  // A stored entry relabelled as another method: its bytes still pass the checksum as they are.
  make_zip(zip(), {{"odd.bin", "not really compressed", 0, 0, true}});
  std::string bytes = test::read_bytes(zip());
  bytes[bytes.find("PK\x03\x04") + 8] = 12;
  bytes[bytes.find("PK\x01\x02") + 10] = 12;
  test::write_bytes(zip(), bytes);
  EXPECT_EQ(UnpackArchive(dest(), zip()).not_landed, (std::vector<std::string>{"odd.bin"}));
  EXPECT_TRUE(std::filesystem::is_empty(dest()));
}

// Both ways a file reaches its name: unnamed and linked, or renamed from a
// temporary name where the system cannot link unnamed files.
class EntryPlacing : public ArchiveTest, public ::testing::WithParamInterface<FilePlacing> {
 protected:
  static UnpackedEntry file(std::vector<std::string> parts, const std::string& bytes) {
    UnpackedEntry entry;
    entry.parts = std::move(parts);
    for (const std::string& part : entry.parts) entry.stored_name += (entry.stored_name.empty() ? "" : "/") + part;
    entry.held.stored = bytes;
    entry.held.size = bytes.size();
    entry.held.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    entry.stamp = {1400000000, 1400000000, 0640};
    return entry;
  }
};

TEST_P(EntryPlacing, FilesAppearWholeOrNotAtAllAndNeverThroughALink) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  const Path outside = dir.path() / "outside";
  std::filesystem::create_directories(outside);
  test::write_bytes(outside / "target.txt", "safe");
  std::filesystem::create_symlink(outside / "target.txt", dest() / "link.txt");
  std::filesystem::create_directory_symlink(outside, dest() / "linkdir");
  test::write_bytes(dest() / "old.txt", "old");
  {
    EntryWriter writer(open_confined_root(dest()), GetParam());
    writer.add(file({"a", "b", "new.txt"}, "new"));
    writer.add(file({"old.txt"}, "replaced"));
    writer.add(file({"link.txt"}, "replaced, not followed"));
    writer.add(file({"linkdir", "planted.txt"}, "through a link"));
    UnpackedEntry damaged = file({"damaged.txt"}, "bytes");
    damaged.held.crc ^= 1;
    writer.add(std::move(damaged));
    writer.write_now(file({"cut.bin"}, ""), [](FileHandle file) {
      EXPECT_TRUE(write_all(file, "part", 4));
      return false;  // cut off after a few bytes
    });
    writer.write_now(file({"streamed.bin"}, ""), [](FileHandle file) { return write_all(file, "whole", 5); });
    std::vector<std::string> failed = writer.not_written();
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, (std::vector<std::string>{"cut.bin", "damaged.txt", "linkdir/planted.txt"}));
  }
  EXPECT_EQ(test::read_bytes(dest() / "a/b/new.txt"), "new");
  EXPECT_EQ(test::read_bytes(dest() / "old.txt"), "replaced");
  EXPECT_FALSE(std::filesystem::is_symlink(dest() / "link.txt"));
  EXPECT_EQ(test::read_bytes(dest() / "link.txt"), "replaced, not followed");
  EXPECT_EQ(test::read_bytes(outside / "target.txt"), "safe");
  EXPECT_FALSE(std::filesystem::exists(outside / "planted.txt"));
  EXPECT_FALSE(std::filesystem::exists(dest() / "damaged.txt"));
  EXPECT_FALSE(std::filesystem::exists(dest() / "cut.bin"));
  EXPECT_EQ(test::read_bytes(dest() / "streamed.bin"), "whole");
  struct stat st {};
  ASSERT_EQ(::stat((dest() / "a/b/new.txt").string().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(st.st_mtime, 1400000000);
  EXPECT_TRUE(temporaries().empty());
}

INSTANTIATE_TEST_SUITE_P(BothWays, EntryPlacing,
                         ::testing::Values(FilePlacing::unnamed_when_possible, FilePlacing::always_renamed));
