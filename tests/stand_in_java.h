#pragma once
// Stand-in Java programs for the tests of Java detection and of asking a
// Java its version, made as each system's detection reads them.
#include <filesystem>
#include <string>

namespace brisklet::test {

// A file at `file` that detection takes for a runnable program, or one it
// must pass over when `runnable` is false.
void put_stand_in_java(const std::filesystem::path& file, bool runnable = true);
// A runnable program at `file` that answers -version with `version_line`.
void put_java_answering(const std::filesystem::path& file, const std::string& version_line);
// The bytes of a Java program that starts once it lands with its execute
// bit and soon ends.
std::string quiet_java_bytes();

}  // namespace brisklet::test
