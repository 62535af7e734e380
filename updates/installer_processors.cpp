#include "updates/installer_processors.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <vector>

#include "archive/archive_entries.h"
#include "base/ascii_case.h"
#include "base/event_pump.h"
#include "base/path_text.h"
#include "downloads/sha1_digest.h"
#include "platform/program_run.h"
#include "platform/system_name.h"

namespace brisklet {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// One processor with every text substituted.
struct Processor {
  Path jar;
  std::vector<std::string> class_path, args;
  std::vector<std::pair<Path, std::string>> outputs;  // file and its SHA-1
};

bool for_client(const Json& processor) {
  const auto sides = processor.find("sides");
  if (sides == processor.end()) return true;
  if (!sides->is_array()) return false;
  for (const Json& side : *sides)
    if (side == "client") return true;
  return false;
}

std::optional<std::vector<std::string>> texts(const Json& list, const InstallerData& data) {
  std::vector<std::string> out;
  if (list.is_null()) return out;
  if (!list.is_array()) return std::nullopt;
  for (const Json& item : list) {
    std::optional<std::string> text = item.is_string() ? substituted(item.get<std::string>(), data) : std::nullopt;
    if (!text) return std::nullopt;
    out.push_back(std::move(*text));
  }
  return out;
}

// True for a path that lies below the libraries folder, where every output belongs.
bool below_libraries(const Path& file) {
  const Path relative = file.lexically_normal().lexically_relative(libraries_dir().lexically_normal());
  return !relative.empty() && *relative.begin() != ".." && relative.is_relative() && relative != ".";
}

std::optional<Processor> read_processor(const Json& processor, const InstallerData& data) {
  if (!processor.is_object()) return std::nullopt;
  const auto jar = processor.find("jar");
  const std::optional<Path> jar_file =
      jar != processor.end() && jar->is_string() ? library_of(jar->get<std::string>()) : std::nullopt;
  const std::optional<std::vector<std::string>> args = texts(processor.value("args", Json()), data);
  const Json class_path = processor.value("classpath", Json::array());
  if (!jar_file || !args || !class_path.is_array()) return std::nullopt;
  Processor p{*jar_file, {}, *args, {}};
  for (const Json& coordinate : class_path) {
    const std::optional<Path> library =
        coordinate.is_string() ? library_of(coordinate.get<std::string>()) : std::nullopt;
    if (!library) return std::nullopt;
    p.class_path.push_back(utf8_of_path(*library));
  }
  const Json outputs = processor.value("outputs", Json::object());
  if (!outputs.is_object()) return std::nullopt;
  for (const auto& output : outputs.items()) {
    const std::optional<std::string> file = substituted(output.key(), data);
    const std::optional<std::string> sha1 =
        output.value().is_string() ? substituted(output.value().get<std::string>(), data) : std::nullopt;
    if (!file || !sha1 || !below_libraries(*file) || !is_sha1_hex(*sha1)) return std::nullopt;
    p.outputs.emplace_back(path_from_utf8(*file), ascii_lower(*sha1));
  }
  return p;
}

bool outputs_in_place(const Processor& p) {
  for (const auto& [file, sha1] : p.outputs) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || sha1_file_hex(file) != sha1) return false;
  }
  return true;
}

// The Main-Class of the jar's manifest; "" when it names none.
std::string main_class(const Path& jar) {
  const std::optional<std::string> manifest = read_archive_entry(jar, "META-INF/MANIFEST.MF", 1 << 20);
  if (!manifest) return {};
  const std::string key = "Main-Class:";
  for (size_t start = 0; start < manifest->size();) {
    size_t end = manifest->find('\n', start);
    if (end == std::string::npos) end = manifest->size();
    std::string line = manifest->substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with(key)) {
      const size_t first = line.find_first_not_of(' ', key.size());
      return first == std::string::npos ? "" : line.substr(first);
    }
    start = end + 1;
  }
  return {};
}

// The program runs on a thread of its own while the caller's windows stay painted.
int run_waiting(const std::vector<std::string>& command, const ProcessorRun& run) {
  std::future<int> ended = std::async(std::launch::async, run_program_logged, command, run.folder, run.log);
  while (ended.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) pump_events();
  return ended.get();
}

}  // namespace

std::string run_processors(const Json& processors, const InstallerData& data, const ProcessorRun& run) {
  if (!processors.is_array() && !processors.is_null()) return run.label + "的安装程序无法读取";
  std::string java;
  int step = 0;
  for (const Json& entry : processors.is_array() ? processors : Json::array()) {
    if (!entry.is_object() || !for_client(entry)) continue;
    ++step;
    const std::string named = run.label + "的安装步骤" + std::to_string(step);
    const std::optional<Processor> p = read_processor(entry, data);
    if (!p) return named + "无法读取";
    if (!p->outputs.empty() && outputs_in_place(*p)) continue;
    const std::string main = main_class(p->jar);
    if (main.empty()) return named + "的程序" + utf8_of_path(p->jar.filename()) + "无法读取";
    if (java.empty() && (java = run.java()).empty()) return "没有可用的Java,无法运行" + run.label + "的安装程序";
    std::string class_path = utf8_of_path(p->jar);
    for (const std::string& library : p->class_path) class_path += class_path_separator() + library;
    std::vector<std::string> command = {java, "-cp", class_path, main};
    command.insert(command.end(), p->args.begin(), p->args.end());
    const int code = run_waiting(command, run);
    if (code != 0) return named + "(" + main + ")失败,退出码" + std::to_string(code) + ",详见" + utf8_of_path(run.log);
    for (const auto& [file, sha1] : p->outputs) {
      std::error_code ec;
      if (fs::is_regular_file(file, ec) && sha1_file_hex(file) == sha1) continue;
      fs::remove(file, ec);
      return named + "(" + main + ")的输出" + utf8_of_path(file.filename()) + "校验失败,详见" + utf8_of_path(run.log);
    }
  }
  return "";
}

}  // namespace brisklet
