#pragma once
// What the release key vouches for about one launcher update: a short text
// published beside the update archive (at its address + ".statement") with
// its detached Ed25519 signature (at its address + ".statement.sig"). It
// names the build's version, the system and machine it is for and the
// SHA-256 of the archive, so a server can neither pass an older or foreign
// build off as the newest nor change the archive. The text is UTF-8, five
// lines in this order, each "key=value" ending in one LF, nothing else:
//   format=brisklet-update-2
//   version=5.23         digits, optionally "." and digits
//   os=linux             as game_os_name() names it ("linux", "windows"): a-z, 0-9, "_"
//   machine=x86_64       as `uname -m` names it: a-z, 0-9, "_"
//   sha256=<64 lower-case hex digits>
// The first form, "brisklet-update-1", had no os line; it was only ever
// issued for Linux builds, so it reads as os=linux: Linux builds keep taking
// the releases made before, and no other system takes them.
#include <optional>
#include <string>
#include <string_view>

namespace brisklet {

struct UpdateStatement {
  double version = 0;
  std::string os;
  std::string machine;
  std::string sha256;
};

// The statement, read strictly: another order, a missing, repeated or extra
// line, a blank, a CR, a value of another form: nothing.
std::optional<UpdateStatement> read_update_statement(std::string_view text);

}  // namespace brisklet
