#pragma once
// Which Java a version needs and which one it would get: the feature release
// (8, 17, …) of a Java executable, and the Javas installed on this machine.
#include <optional>
#include <string>
#include <vector>

namespace brisklet {

// From the `release` file of the Java's home (JAVA_VERSION="17.0.9" → 17,
// "1.8.0_392" → 8); only when there is none, from what `java -version` prints.
// 0 when it cannot be told.
int java_major_version(const std::string& java_path);

// The version a `release` line or a `java -version` text names; 0 for none.
int major_of_version_text(const std::string& text);

struct JavaOffer {
  std::string path;
  int major = 0;
};

// The installed or downloaded Java closest to `required` that is at least
// that new.
std::optional<JavaOffer> java_for(int required);

// The message box text when the set Java (of version `found`) is older than
// the version needs; it names the offer when there is one.
std::string java_too_old_text(int required, int found, const std::optional<JavaOffer>& offer);

// The question whether to download the Java the version needs, when no Java
// here is new enough.
std::string java_download_text(int required, int found);

}  // namespace brisklet
