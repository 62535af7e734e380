#pragma once
// What the tests expect of the system they run on, where the two systems
// rightly differ.
namespace brisklet::test {

// The system's name in the vendor's manifests: "linux" or "windows".
const char* vendor_os_name();
// Whether files and folders carry mode bits that the system enforces.
// Windows keeps access lists instead; the modes std::filesystem reports
// there are made up from the read-only attribute.
bool keeps_mode_bits();

}  // namespace brisklet::test
