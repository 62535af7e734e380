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
// Whether the tests' Java runs Java programs. On Windows it is a recording
// stand-in (no Windows JVM runs here), which only writes down how it was started.
bool java_runs_programs();
// Whether a hand-over to a new build leaves the build it replaced beside
// it, renamed with ".old" added, for the next start to remove: Windows
// cannot remove a program while it runs.
bool keeps_replaced_build();
// Whether the desktop opens folders and pages through a program it looks up
// on PATH, which a test can put a recording stand-in before. Windows asks
// its shell instead.
bool opens_through_a_program_on_path();
// Whether the web view draws its pages itself, fetching them. The Windows
// tests run under Wine, whose browser control has no page engine: the page
// goes to the player's browser instead.
bool web_view_draws_pages();

}  // namespace brisklet::test

// For the tests whose Java must run what they start: an installer's steps.
#define SKIP_WITHOUT_A_JAVA_THAT_RUNS_PROGRAMS() \
  if (!::brisklet::test::java_runs_programs()) GTEST_SKIP() << "the tests' Java here only records how it was started"

// For the tests that record what the desktop was asked to open.
#define SKIP_WITHOUT_AN_OPENER_ON_PATH()                    \
  if (!::brisklet::test::opens_through_a_program_on_path()) \
  GTEST_SKIP() << "the desktop here opens through its shell, which no stand-in replaces"
