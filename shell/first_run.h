#pragma once
// What first-run setup does besides its window: the launcher profile file that
// mod installers expect, and checking and saving the player's three answers.
#include <string>
#include <string_view>

namespace brisklet {

// Mod installers read this file as it is, trailing comma included.
inline constexpr std::string_view launcher_profiles_template =
    "{\r\n  \"profiles\": {\r\n    \"Brisklet\": {\r\n      \"name\": \"Brisklet\",\r\n    },\r\n"
    "    \"(Default)\": {\r\n      \"name\": \"(Brisklet)\"\r\n    }\r\n  },\r\n"
    "  \"selectedProfile\": \"(Default)\",\r\n  \"clientToken\": \"5f3a9c17-2b6e-4d01-a1c4-7e92b05d6f3e\"\r\n}";

// Creates .minecraft and writes the template to launcher_profiles.json, only
// when no such file is there; an existing one (another launcher's) stays.
void write_launcher_profiles_if_missing();

struct FirstRunAnswers {
  std::string player_name;
  std::string max_memory_mb;  // taken as typed
  std::string java_path;
};

// The error message that refuses the answers (the Java path is checked before
// the name), or "" when they can be saved.
std::string first_run_problem(const FirstRunAnswers& answers);

// Writes player_name, java_path, max_memory_mb and then first_run = "假", so
// that setup counts as done only once the other three are stored.
void save_first_run_answers(const FirstRunAnswers& answers);

}  // namespace brisklet
