#pragma once
// The launcher's own update. At every start it pings its update server's
// usage counter and asks whether a newer build exists; when the player
// agrees, the statement published beside the build's archive is checked
// against the key built into this program, the archive is downloaded and
// checked against the statement, and the new build is started in place of
// the running one. A failed update shows nothing: the old build simply goes on.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/addresses.h"

namespace brisklet {

// The version of this build, compared in double precision.
inline constexpr double built_in_version = 5.22;

// What a version answer says. It is GBK text; its fields are cut at "|".
struct VersionAnswer {
  bool valid = false;       // holds "latestversion" in any letter case
  float latest = 0;         // field 1 without the lower-case word, read as a 32-bit float
  std::string archive_url;  // field 2 as it stands (a line end stays), "" when missing
};
VersionAnswer read_version_answer(std::string_view answer);

// Whether `latest` is newer than `built_in`, read as the player is offered it.
bool is_newer(float latest, double built_in);
// The question put to the player: "发现Brisklet新版本" + the version.
std::string update_offer_text(float latest);

// The update server answered, or only its mirror did. Only while a build
// offered by the server is transferred is the main window locked.
enum class CheckForm { server, mirror };

struct UpdateOffer {
  CheckForm form = CheckForm::server;
  float latest = 0;
  std::string archive_url;
};

// The usage ping, then the update server's answer, else the mirror's: an
// offer when a newer build than `built_in` exists.
std::optional<UpdateOffer> find_update_offer(const Addresses& addresses, double built_in);

struct UpdateSetup {
  double built_in_version = brisklet::built_in_version;
  std::string public_key_hex;   // Ed25519; a new build's statement must be signed with its private half
  bool replaces_itself = true;  // false: no update check at all (an installed or packaged launcher)
  // Asks the servers as find_update_offer does: in this process, unless the
  // launcher has a helper process ask them (see offer_helper.h).
  std::function<std::optional<UpdateOffer>(const Addresses&, double built_in)> find_offer = find_update_offer;
};

// What the check asks of its caller.
struct UpdatePrompts {
  // Shows the offer; true when the player wants the update now.
  std::function<bool(const std::string& text)> accept;
  // Transfers the archive at offer.archive_url to the temp download file.
  std::function<void(const UpdateOffer& offer)> fetch_archive;
};

// The whole check, on the calling thread. The offered archive is fetched
// only when its statement (see update_statement.h) carries a valid signature
// and names a build newer than `built_in_version` for this system and
// machine; its
// bytes are unpacked only when they have the statement's SHA-256, and the
// unpacked update.exe is started only when it is an executable for this
// machine; it then replaces this process and the call never returns.
// Otherwise it returns why no new build was started ("" when none was offered
// or wanted). The temp download file is gone afterwards whatever happened.
std::string check_and_update(const Addresses& addresses, const UpdateSetup& setup, const UpdatePrompts& prompts);

}  // namespace brisklet
