// Version manifests as a launch reads them. The input is a child's manifest,
// a NUL byte, and the manifest of the parent it names; both are installed as
// versions. Read through the document limits, merged, and taken apart by the
// rules, the file list and the command, nothing may throw, and every file
// they name stays in its folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/json_doc.h"
#include "base/name_safety.h"
#include "platform/file_io.h"
#include "fuzz_check.h"
#include "launch/old_form_manifest.h"
#include "launch/modern_command.h"
#include "launch/version_profile.h"

using namespace brisklet;
using brisklet::fuzz::check;

namespace {

std::filesystem::path run_folder;

void remove_run_folder() {
  std::error_code ec;
  std::filesystem::remove_all(run_folder, ec);
}

bool below(const Path& file, const Path& folder) {
  const Path relative = file.lexically_normal().lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

void install(const std::string& name, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(version_dir(name), ec);
  replace_file(version_manifest(name), text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "brisklet-fuzz-XXXXXX").string();
  run_folder = mkdtemp(pattern.data());
  set_run_directory(run_folder);
  std::atexit(remove_run_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string child = input.substr(0, split);
  const std::string parent = split == std::string::npos ? std::string() : input.substr(split + 1);

  std::error_code ec;
  std::filesystem::remove_all(versions_dir(), ec);
  install("child", child);
  JsonDoc named;
  named.parse(child);
  const std::string parent_name = named.get_text("inheritsFrom");
  if (is_plain_name(parent_name) && parent_name != "child" && parent_name.size() < 100)
    install(parent_name, parent);

  missing_parent("child");
  oversized_manifest("child");
  const Addresses addresses = addresses_on("http://127.0.0.1:9");
  read_manifest("child", addresses);
  const std::optional<Json> profile = load_profile("child");
  if (!profile) return 0;
  check(profile->is_object() && !profile->contains("inheritsFrom"), "a profile is one object, its chain merged");
  if (profile->contains("jar")) check(member(*profile, "jar").is_string(), "an inherited jar is a name");

  const Platform platform{"linux", "x86_64", "6.1.0-13-amd64"};
  const VersionFiles files = version_files(*profile, "child");
  if (!files.broken) check(below(files.game_jar_path, versions_dir()), "the game jar stays in the versions folder");
  const LibraryPlan plan = plan_libraries(*profile, platform, addresses);
  for (const BatchItem& library : plan.class_path)
    check(below(library.target, libraries_dir()), "a library stays in the libraries folder");
  for (const NativeArchive& native : plan.natives)
    check(below(native.file.target, libraries_dir()), "a native archive stays in the libraries folder");
  LaunchInputs in;
  in.java_path = "java";
  const std::vector<std::string> argv =
      modern_command(in, modern_launch_info("child", *profile, plan, files), platform);
  check(!argv.empty() && argv.front() == "java", "the command starts with Java");
  return 0;
}
