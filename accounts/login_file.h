#pragma once
// The account login file: e-mail, "|", and the password part. Files from the
// Windows build hold the password in Base64; this build writes a marker naming
// the keyring entry that holds it, never the password itself.
#include <optional>
#include <string>

namespace brisklet {

struct LoginDetails {
  std::string email;
  std::string password;
};

// Nothing when the file is missing, has fewer than two fields, or names a
// keyring entry that cannot be read.
std::optional<LoginDetails> read_login_file();

// Stores the password in the keyring and writes the file; false (and nothing
// stored) when no keyring can be reached.
bool save_login(const std::string& email, const std::string& password);

// Removes the file and its keyring entry.
void delete_login();

// RFC 4648 Base64 of the password's bytes; blanks and line ends ignored,
// decoding stops at the first character outside the alphabet.
std::string decode_base64(const std::string& text);

}  // namespace brisklet
