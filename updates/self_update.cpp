#include "updates/self_update.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/decimal_text.h"
#include "base/file_io.h"
#include "base/gbk_fields.h"
#include "base/leading_number.h"
#include "downloads/archive.h"
#include "downloads/http_fetch.h"
#include "updates/hand_over.h"
#include "updates/update_signature.h"

namespace brisklet {
namespace {

constexpr std::string_view version_word = "latestversion";

// A launcher build is a few megabytes; anything far bigger is not one.
constexpr std::uintmax_t largest_archive = std::uintmax_t(256) << 20;

std::string without_every(std::string_view text, std::string_view word) {
  std::string kept;
  size_t start = 0;
  for (size_t at; (at = text.find(word, start)) != std::string_view::npos; start = at + word.size())
    kept.append(text.substr(start, at - start));
  kept.append(text.substr(start));
  return kept;
}

// Where the archive's signature lies: its address, with slashes as the
// transfer uses them, + ".sig".
std::string signature_address(std::string archive_url) {
  std::replace(archive_url.begin(), archive_url.end(), '\\', '/');
  return archive_url + ".sig";
}

void remove_temp_download() {
  std::error_code ec;
  std::filesystem::remove(temp_download_file(), ec);
}

// Unpacks the archive into the run directory only when its bytes carry a
// valid signature: unpacking places files (libraries too) that may run later.
std::string unpack_if_signed(const Path& archive, const std::string& signature, const std::string& key_hex) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(archive, ec);
  if (ec || size > largest_archive) return "更新包无法读取";
  const std::optional<std::string> bytes = read_file(archive);
  if (!bytes) return "更新包无法读取";
  if (!verify_ed25519(*bytes, signature, key_hex)) return "更新包的签名不对";
  // Only the archive may bring an update.exe: one left from elsewhere must not run.
  std::filesystem::remove_all(new_build_file(), ec);
  UnpackArchive(run_directory(), archive);
  return "";
}

// The new build from the archive in the temp download file, unpacked and
// ready to be handed over; "" when it is, else why not.
std::string unpack_new_build(const std::string& archive_url, const std::string& key_hex) {
  // The temp download file is shared by every download: the archive gets a
  // name of its own, so nothing can change it between check and unpacking.
  const Path archive = temporary_sibling(temp_download_file());
  std::error_code ec;
  std::filesystem::rename(temp_download_file(), archive, ec);
  if (ec) return "没有下载到更新包";
  const std::string failure = unpack_if_signed(archive, HttpFetchBytes(signature_address(archive_url)), key_hex);
  std::filesystem::remove(archive, ec);
  if (!failure.empty()) return failure;
  if (!std::filesystem::exists(new_build_file(), ec)) return "更新包里没有 update.exe";
  if (!is_executable_for_this_machine(new_build_file())) {
    std::filesystem::remove_all(new_build_file(), ec);
    return "update.exe 不是这台机器能运行的程序";
  }
  return "";
}

}  // namespace

VersionAnswer read_version_answer(std::string_view answer) {
  VersionAnswer read;
  read.valid = ascii_lower(answer).find(version_word) != std::string::npos;
  if (!read.valid) return read;
  const std::vector<std::string> fields = split_gbk(answer, '|');
  // Only the lower-case word goes; a capitalised one stays and spoils the number.
  read.latest = leading_float(without_every(fields[0], version_word));
  if (fields.size() > 1) read.archive_url = fields[1];
  return read;
}

bool is_newer(float latest, double built_in) { return static_cast<double>(latest) - built_in > 0.0000001; }

std::string update_offer_text(float latest) { return "发现Brisklet新版本" + decimal_text(latest); }

std::optional<UpdateOffer> find_update_offer(const Addresses& addresses, double built_in) {
  HttpFetchBytes(addresses.update_server + "//briskletnew/count.php");  // the usage ping: its answer is not read
  CheckForm form = CheckForm::server;
  VersionAnswer answer = read_version_answer(HttpFetch(addresses.update_server + "//briskletnew/checkversion"));
  if (!answer.valid) {
    form = CheckForm::mirror;
    answer = read_version_answer(HttpFetch(addresses.mirror + "/svn/trunk/checkversion"));
  }
  if (!answer.valid || !is_newer(answer.latest, built_in)) return std::nullopt;
  return UpdateOffer{form, answer.latest, answer.archive_url};
}

std::string check_and_update(const Addresses& addresses, const UpdateSetup& setup, const UpdatePrompts& prompts) {
  std::string failure;
  const std::optional<UpdateOffer> offer = find_update_offer(addresses, setup.built_in_version);
  if (offer && prompts.accept(update_offer_text(offer->latest)) && !offer->archive_url.empty()) {
    prompts.fetch_archive(*offer);
    failure = unpack_new_build(offer->archive_url, setup.public_key_hex);
    if (failure.empty()) {
      remove_temp_download();
      failure = hand_over(new_build_file(), run_directory());  // returns only when the old build goes on
    }
  }
  remove_temp_download();
  return failure;
}

}  // namespace brisklet
