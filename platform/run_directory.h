#pragma once
// The run directory: the folder every file of the launcher lives below, and
// the folders of this system that the launcher reads from it.
//
// A launcher lives on a machine in one of two forms. Portable: its run
// directory is its executable's folder, which also holds its own files (the
// download centre's pictures). Installed: its executable lies in a folder
// the player cannot write (a system package); the run directory is then the
// player's own data folder and the launcher's files are the installed ones.
#include <filesystem>
#include <string>

namespace brisklet {

using Path = std::filesystem::path;

enum class RunForm { portable, installed };

struct RunPlace {
  RunForm form = RunForm::portable;
  Path folder;          // the run directory; empty when it cannot be had
  Path program_files;   // where the launcher's own files lie
  std::string problem;  // with an empty folder: why, naming the folder, for the player
};

// The file whose presence in the executable's folder keeps the portable form
// even where that folder is not the player's to write.
inline constexpr const char* portable_marker_name = "portable.txt";

// Portable when `executable_folder` holds the portable marker, or is writable
// by this process's user and `installed_files` (the folder of the installed
// launcher's files) does not exist; else installed in `data_home`/brisklet,
// which is created (for this user only) when missing. The chosen folder must be writable; when
// it is not, or cannot be created, nothing is written anywhere.
RunPlace choose_run_place(const Path& executable_folder, const Path& data_home, const Path& installed_files);

// Set once at start (main, or a test) before any other thread runs.
void set_run_place(const RunPlace& place);
// The portable form in `folder` (tests, the update launcher).
void set_run_directory(const Path& folder);
Path run_directory();
Path program_files_directory();

// The folder that holds the running executable.
Path executable_directory();
// The running executable; empty when unknown.
Path executable_file();

// Where an installed launcher's own files lie, seen from its executable's folder.
Path installed_files_directory();

// The user's data folder: $XDG_DATA_HOME when it is absolute, else
// ~/.local/share, empty without either; on Windows the local application-
// data folder. Read at each call.
Path user_data_directory();

// The user's application-data folder: $APPDATA when set (as on Windows),
// else the user's data folder; read at each call.
Path application_data_directory();

}  // namespace brisklet
