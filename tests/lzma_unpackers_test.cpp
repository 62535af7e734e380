// Files in the lzma form unpacked on the workers as they are handed over.
#include "archive/lzma_unpackers.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "lzma_form.h"
#include "this_system.h"
#include "sha1_hex.h"
#include "test_support.h"

using namespace brisklet;

namespace {

namespace fs = std::filesystem;

unsigned mode_of(const fs::path& file) {
  return static_cast<unsigned>(fs::status(file).permissions()) & 0777;
}

// Text that compresses well but not to nothing, `lines` lines long.
std::string plain_text(int lines, int seed) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "line " + std::to_string(i * seed % 1009) + " of " + std::to_string(seed) + "\n";
  return text;
}

struct Sample {
  std::string what;
  std::string plain;  // what `to` must hold
  std::string form;   // what `from` holds
  LzmaExpected expected;
  bool lands;
};

class LzmaUnpackersTest : public ::testing::Test {
 protected:
  // Writes the sample's form where the batch would have placed it; the
  // folder for what it unpacks to is there, as the installation makes it.
  LzmaFile staged(const Sample& s, size_t i) const {
    const Path from = run_dir.path() / "staged" / std::to_string(i);
    test::write_bytes(from, s.form);
    fs::create_directories(run_dir.path() / "out");
    return {from, run_dir.path() / "out" / std::to_string(i), s.expected, i % 2 ? 0755u : 0644u};
  }

  std::vector<Sample> samples() const {
    std::vector<Sample> all;
    for (int i = 0; i < 6; ++i) {
      const std::string plain = plain_text(200 << i, i + 1);  // up to a few hundred KB
      all.push_back({"whole " + std::to_string(i),
                     plain,
                     test::lzma_form(plain),
                     {test::sha1_hex(plain), int64_t(plain.size())},
                     true});
    }
    const std::string plain = plain_text(3000, 7), form = test::lzma_form(plain);
    const LzmaExpected right{test::sha1_hex(plain), int64_t(plain.size())};
    all.push_back({"size unknown", plain, form, {right.sha1, -1}, true});
    all.push_back({"cut short", plain, form.substr(0, form.size() / 2), right, false});
    all.push_back({"other digest", plain, form, {test::sha1_hex("other"), right.size}, false});
    all.push_back({"longer than its size", plain, form, {right.sha1, right.size - 1}, false});
    all.push_back({"shorter than its size", plain, form, {right.sha1, right.size + 1}, false});
    all.push_back({"no lzma stream", plain, plain, right, false});
    return all;
  }

  test::TempRunDir run_dir;
};

}  // namespace

// Handed over from several threads at once: each file lands whole and checked,
// or not at all, and no form stays behind.
TEST_F(LzmaUnpackersTest, EachFileLandsOnlyWhenWholeAndChecked) {
  const std::vector<Sample> cases = samples();
  std::vector<LzmaFile> files;
  for (size_t i = 0; i < cases.size(); ++i) files.push_back(staged(cases[i], i));
  std::vector<Path> landed;
  {
    LzmaUnpackers unpackers;
    std::vector<std::thread> handing;
    for (size_t first = 0; first < 3; ++first)
      handing.emplace_back([&, first, hand = unpackers.hand()] {
        for (size_t i = first; i < files.size(); i += 3) hand(files[i]);
      });
    for (std::thread& t : handing) t.join();
    landed = unpackers.finish();
  }

  const std::set<Path> landed_set(landed.begin(), landed.end());
  EXPECT_EQ(landed_set.size(), landed.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(landed_set.count(files[i].to), cases[i].lands ? 1u : 0u);
    EXPECT_EQ(fs::exists(files[i].to), cases[i].lands);
    if (cases[i].lands) {
      EXPECT_EQ(test::read_bytes(files[i].to), cases[i].plain);
      if (test::keeps_mode_bits()) {
        EXPECT_EQ(mode_of(files[i].to), files[i].mode);
      }
    }
    EXPECT_FALSE(fs::exists(files[i].from));
  }
  size_t in_out = 0;  // no temporary file left beside the ones that landed
  for (const auto& entry : fs::directory_iterator(run_dir.path() / "out")) in_out += entry.is_regular_file();
  EXPECT_EQ(in_out, landed.size());
}

// The batch may still hand a file over after the installation stopped waiting
// (its window closed early) or is gone: the file is refused and removed.
TEST_F(LzmaUnpackersTest, AFileHandedAfterTheFinishIsRefusedAndRemoved) {
  const std::vector<Sample> cases = samples();
  HandLzmaFile hand;
  {
    LzmaUnpackers unpackers;
    hand = unpackers.hand();
    EXPECT_TRUE(unpackers.finish().empty());
    const LzmaFile late = staged(cases[0], 0);
    hand(late);
    EXPECT_FALSE(fs::exists(late.from));
    EXPECT_FALSE(fs::exists(late.to));
  }
  const LzmaFile later = staged(cases[1], 1);
  hand(later);
  EXPECT_FALSE(fs::exists(later.from));
  EXPECT_FALSE(fs::exists(later.to));
}
