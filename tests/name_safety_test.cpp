#include "base/name_safety.h"

#include <gtest/gtest.h>

#include <string>

using namespace brisklet;

namespace {

// A hostile name and what each question answers for it: a plain name, a path
// below a folder, and the archive entry cleaned of it ("" when skipped).
struct HostileName {
  std::string name;
  bool plain;
  bool below;
  std::string entry;
};

const std::string long_part(256, 'a');
const std::string long_path = [] {
  std::string path;
  while (path.size() <= 4095) path += "abcdefg/";
  return path + "x";
}();

const HostileName hostile_names[] = {
    {"1.7.10", true, true, "1.7.10"},
    {"", false, false, ""},
    {".", false, false, ""},
    {"..", false, false, ""},
    {"../x", false, false, ""},
    {"x/..", false, false, ""},
    {"1..2", false, true, "1..2"},
    {"..a/b", false, true, "..a/b"},
    {"a/./b", false, false, "a/b"},
    {"a//b", false, false, "a/b"},
    {"a/b/", false, false, "a/b"},
    {"a/../../evil", false, false, "evil"},
    {"a\\..\\b/../c", false, false, "c"},
    {"a\\b", false, true, "a/b"},
    {"/etc/passwd", false, false, "etc/passwd"},
    {"\\\\server\\share\\x", false, false, "server/share/x"},
    {"C:\\Windows\\evil.dll", false, false, "Windows/evil.dll"},
    {"C:/D:/x", false, false, "x"},
    {"C:x", false, false, "x"},
    {std::string("a\0b", 3), false, false, ""},
    {"a\nb", false, false, ""},
    {"a\x1b[2Jb", false, false, ""},
    {"a\x7f", false, false, ""},
    {long_part, false, false, ""},
    {std::string(255, 'a'), true, true, std::string(255, 'a')},
    {long_path, false, false, ""},
    {"natives/lwjgl.dll", false, true, "natives/lwjgl.dll"},
    {"minecraft/sounds/cave 1.ogg", false, true, "minecraft/sounds/cave 1.ogg"},
};

TEST(NameSafety, AnswersEachQuestionForHostileNames) {
  for (const HostileName& c : hostile_names) {
    EXPECT_EQ(is_plain_name(c.name), c.plain) << c.name;
    EXPECT_EQ(stays_below_folder(c.name), c.below) << c.name;
    EXPECT_EQ(safe_entry_name(c.name), c.entry) << c.name;
  }
}

}  // namespace
