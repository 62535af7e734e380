#include "updates/self_update.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/decimal_text.h"
#include "platform/file_io.h"
#include "base/gbk_fields.h"
#include "base/leading_number.h"
#include "archive/archive.h"
#include "downloads/http_fetch.h"
#include "downloads/sha1_digest.h"
#include "platform/build_machine.h"
#include "platform/hand_over.h"
#include "platform/system_name.h"
#include "updates/server_paths.h"
#include "updates/update_signature.h"
#include "updates/update_statement.h"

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

// What the update server publishes beside the archive: at its address, with
// slashes as the transfer uses them, + `suffix`.
std::string address_beside(std::string archive_url, std::string_view suffix) {
  std::replace(archive_url.begin(), archive_url.end(), '\\', '/');
  return archive_url.append(suffix);
}

void remove_temp_download() {
  std::error_code ec;
  std::filesystem::remove(temp_download_file(), ec);
}

// Why the statement does not let this launcher take its build ("" when it does).
std::string statement_refusal(const std::optional<UpdateStatement>& statement, double built_in) {
  if (!statement) return "更新说明无法读取";
  if (statement->version <= built_in) return "更新包不比正在运行的版本新";
  if (statement->os != game_os_name()) return "更新包是给另一种系统的";
  if (statement->machine != build_machine_name) return "更新包是给另一种机器的";
  return "";
}

// The fetched archive, taken into memory and off the disk: the bytes checked
// are the bytes unpacked. Nothing when it is missing or too big for a build.
std::optional<std::string> take_fetched_archive() {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(temp_download_file(), ec);
  std::optional<std::string> archive;
  if (!ec && size <= largest_archive) archive = read_file(temp_download_file());
  remove_temp_download();
  return archive;
}

// The offered build, taken only as the signed statement beside its archive
// describes it, and handed over; returns only when it was not, with why.
std::string install_offer(const UpdateOffer& offer, const UpdateSetup& setup, const UpdatePrompts& prompts) {
  const std::string text = HttpFetchBytes(address_beside(offer.archive_url, ".statement"));
  const std::string signature = HttpFetchBytes(address_beside(offer.archive_url, ".statement.sig"));
  if (!verify_ed25519(text, signature, setup.public_key_hex)) return "更新说明的签名不对";
  const std::optional<UpdateStatement> statement = read_update_statement(text);
  if (std::string refusal = statement_refusal(statement, setup.built_in_version); !refusal.empty()) return refusal;

  prompts.fetch_archive(offer);
  const std::optional<std::string> archive = take_fetched_archive();
  if (!archive) return "没有下载到更新包";
  if (sha256_hex(*archive) != statement->sha256) return "更新包与更新说明不符";
  std::error_code ec;
  // Only the archive may bring an update.exe: one left from elsewhere must not run.
  std::filesystem::remove_all(new_build_file(), ec);
  UnpackArchiveBytes(run_directory(), *archive);
  if (!std::filesystem::exists(new_build_file(), ec)) return "更新包里没有 update.exe";
  return hand_over(open_new_build(new_build_file()), run_directory());
}

}  // namespace

VersionAnswer read_version_answer(std::string_view answer) {
  VersionAnswer read;
  read.valid = ascii_lower(answer).find(version_word) != std::string::npos;
  if (!read.valid) return read;
  const std::vector<std::string_view> fields = split_gbk(answer, '|');
  // Only the lower-case word goes; a capitalised one stays and spoils the number.
  read.latest = leading_float(without_every(fields[0], version_word));
  if (fields.size() > 1) read.archive_url = std::string(fields[1]);
  return read;
}

bool is_newer(float latest, double built_in) { return static_cast<double>(latest) - built_in > 0.0000001; }

std::string update_offer_text(float latest) { return "发现Brisklet新版本" + decimal_text(latest); }

std::optional<UpdateOffer> find_update_offer(const Addresses& addresses, double built_in) {
  HttpFetchBytes(addresses.update_server + server_path::usage_ping);  // the usage ping: its answer is not read
  CheckForm form = CheckForm::server;
  VersionAnswer answer = read_version_answer(HttpFetch(addresses.update_server + server_path::version_check));
  if (!answer.valid) {
    form = CheckForm::mirror;
    answer = read_version_answer(HttpFetch(addresses.mirror + server_path::mirror_version_check));
  }
  if (!answer.valid || !is_newer(answer.latest, built_in)) return std::nullopt;
  return UpdateOffer{form, answer.latest, answer.archive_url};
}

std::string check_and_update(const Addresses& addresses, const UpdateSetup& setup, const UpdatePrompts& prompts) {
  std::string failure;
  const std::optional<UpdateOffer> offer = setup.find_offer(addresses, setup.built_in_version);
  if (offer && prompts.accept(update_offer_text(offer->latest)) && !offer->archive_url.empty())
    failure = install_offer(*offer, setup, prompts);
  remove_temp_download();
  return failure;
}

}  // namespace brisklet
