#pragma once
// Launcher updates as an update server publishes them: a ZIP archive, the
// statement that describes it, and detached Ed25519 signatures made with a
// key pair created for the test.
#include <minizip/zip.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/system_name.h"
#include "test_support.h"
#include "this_system.h"

namespace brisklet::test {

inline std::string hex_of(const unsigned char* bytes, size_t length) {
  std::string hex;
  for (size_t i = 0; i < length; ++i) hex += "0123456789abcdef"[bytes[i] >> 4], hex += "0123456789abcdef"[bytes[i] & 15];
  return hex;
}

class SigningKey {
 public:
  SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
  ~SigningKey() { EVP_PKEY_free(key_); }
  SigningKey(const SigningKey&) = delete;
  SigningKey& operator=(const SigningKey&) = delete;

  std::string public_hex() const {
    unsigned char raw[32];
    size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(key_, raw, &length);
    return hex_of(raw, length);
  }

  // The private key as a PEM file, as the openssl program writes it.
  bool write_pem(const std::filesystem::path& file) const {
    BIO* text = BIO_new(BIO_s_mem());
    const bool made = text && PEM_write_bio_PrivateKey(text, key_, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    char* bytes = nullptr;
    const long length = made ? BIO_get_mem_data(text, &bytes) : 0;
    if (made) write_bytes(file, std::string(bytes, size_t(length)));
    BIO_free(text);
    return made && std::filesystem::file_size(file) == size_t(length);
  }

  std::string sign(const std::string& message) const {
    std::string signature(64, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(context);
    return signature;
  }

 private:
  EVP_PKEY* key_;
};

using ZipMembers = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// The bytes of a ZIP archive holding the members.
inline std::string zip_bytes(const ZipMembers& members) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("brisklet-zip-" + std::to_string(::getpid()) + ".zip");
  zipFile zip = zipOpen64(file.string().c_str(), APPEND_STATUS_CREATE);
  for (const auto& [name, bytes] : members) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  std::string bytes = read_bytes(file);
  std::filesystem::remove(file);
  return bytes;
}

// The machine as the system names it ("x86_64", …).
inline std::string machine_name() { return system_name().machine; }

inline std::string sha256_of(const std::string& bytes) {
  unsigned char digest[32];
  EVP_Digest(bytes.data(), bytes.size(), digest, nullptr, EVP_sha256(), nullptr);
  return hex_of(digest, sizeof digest);
}

// The statement a release publishes beside its archive, by default for this system.
inline std::string update_statement(const std::string& version, const std::string& machine, const std::string& sha256,
                                    const std::string& os = vendor_os_name()) {
  return "format=brisklet-update-2\nversion=" + version + "\nos=" + os + "\nmachine=" + machine + "\nsha256=" +
         sha256 + "\n";
}

// The first form of the statement, without the os line, as it was issued for Linux builds.
inline std::string linux_only_statement(const std::string& version, const std::string& machine,
                                        const std::string& sha256) {
  return "format=brisklet-update-1\nversion=" + version + "\nmachine=" + machine + "\nsha256=" + sha256 + "\n";
}

}  // namespace brisklet::test
