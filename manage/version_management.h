#pragma once
// Deleting and renaming installed versions, and each version's choice of game
// directory. Every operation stays inside one version's own folder below
// .minecraft/versions; a name that would lead anywhere else is refused.
#include <string>

namespace brisklet {

// Removes the version's folder with everything in it. A folder that is a
// symbolic link loses the link only, never the files it points to. False
// when the name is not a version name, nothing is there, or removal failed.
bool delete_version(const std::string& name);

enum class RenameResult { renamed, invalid_name, name_taken, failed };

// Gives the version a new name: {old}.jar and {old}.json (where present) are
// renamed in their folder, then the folder itself. All or nothing: when a
// step fails the earlier ones are undone. Nothing is ever overwritten.
RenameResult rename_version(const std::string& old_name, const std::string& new_name);

// What the player is told when a new name is that of an installed version.
std::string name_taken_text(const std::string& name);

// Writes (own) or removes (!own) the marker 游戏独立 in the version's folder.
// False when the version name is invalid or the file system refused.
bool set_own_game_dir(const std::string& name, bool own);

}  // namespace brisklet
