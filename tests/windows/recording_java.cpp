// A stand-in for java.exe and javaw.exe where no Windows JVM runs (the tests
// under Wine): it takes the command line as java does and writes what the
// test game's Recorder writes, in UTF-8, to game-output.txt in its current
// folder, so the launch tests read the same record from either.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// The test game's entry points, by the kind its Recorder writes.
const std::map<std::string, std::string> kinds = {
    {"net.minecraft.client.main.Main", "manifest"},
    {"net.minecraft.client.Minecraft", "legacy"},
    {"net.fabricmc.loader.impl.launch.knot.KnotClient", "fabric"},
    {"org.quiltmc.loader.impl.launch.knot.KnotClient", "quilt"},
};

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// Options of java that take the next argument as their value.
bool takes_value(const std::string& option) {
  for (const char* name : {"-cp", "-classpath", "--class-path", "-p", "--module-path", "--add-modules",
                           "--add-opens", "--add-exports", "--add-reads"})
    if (option == name) return true;
  return false;
}

struct Command {
  std::map<std::string, std::string> properties;  // -Dname=value
  std::string class_path;
  std::string main_class;
  std::vector<std::string> arguments;
};

Command read_command(const std::vector<std::string>& argv) {
  Command command;
  const size_t argc = argv.size();
  size_t i = 1;
  for (; i < argc && argv[i].starts_with("-"); ++i) {
    const std::string option = argv[i];
    if (option.starts_with("-D")) {
      const size_t equals = option.find('=');
      command.properties[option.substr(2, equals - 2)] = equals == std::string::npos ? "" : option.substr(equals + 1);
    } else if (takes_value(option) && i + 1 < argc) {
      if (option == "-cp" || option == "-classpath" || option == "--class-path") command.class_path = argv[i + 1];
      ++i;
    }
  }
  if (i < argc) command.main_class = argv[i++];
  for (; i < argc; ++i) command.arguments.push_back(argv[i]);
  return command;
}

std::string property(const Command& command, const std::string& name) {
  auto found = command.properties.find(name);
  return found == command.properties.end() ? "null" : found->second;  // as Java prints a missing one
}

}  // namespace

// The wide command line: the arguments as the launcher gave them, whatever
// the ANSI code page.
int wmain(int argc, wchar_t** wide_argv) {
  namespace fs = std::filesystem;
  std::vector<std::string> argv;
  for (int i = 0; i < argc; ++i) argv.push_back(utf8(wide_argv[i]));
  wchar_t own[MAX_PATH];
  const fs::path home = fs::path(std::wstring(own, GetModuleFileNameW(nullptr, own, MAX_PATH))).parent_path().parent_path();
  if (argc == 2 && argv[1] == "-version") {
    // A test that needs another answer writes it beside the program.
    std::ifstream answer(fs::path(own).parent_path() / "version-answer.txt", std::ios::binary);
    if (answer)
      std::cerr << answer.rdbuf();
    else
      std::cerr << "openjdk version \"17.0.0\" (a recording stand-in)\n";
    return 0;
  }
  const Command command = read_command(argv);
  auto kind = kinds.find(command.main_class);
  if (kind == kinds.end()) {
    std::cerr << "Error: Could not find or load main class " << command.main_class << "\n";
    return 1;
  }
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  std::ofstream out("game-output.txt.part", std::ios::binary);
  out << "kind=" << kind->second << "\n"
      << "cwd=" << utf8(fs::current_path().wstring()) << "\n"
      << "appdata=" << (appdata ? utf8(appdata) : "null") << "\n"
      << "classpath=" << command.class_path << "\n"
      << "library_path=" << property(command, "java.library.path") << "\n"
      << "java_home=" << utf8(home.wstring()) << "\n"
      << "log_config=" << property(command, "log4j.configurationFile") << "\n";
  for (const std::string& argument : command.arguments) out << "arg=" << argument << "\n";
  out.close();
  fs::rename("game-output.txt.part", "game-output.txt");
  return out ? 0 : 1;
}
