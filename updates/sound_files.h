#pragma once
// The game's sound files (assets): the question at start and the refresh that
// fetches the index and every missing file. Any thread its prompts allow.
#include <functional>

#include "base/addresses.h"
#include "downloads/batch_engine.h"
#include "updates/fetch_file.h"

namespace brisklet {

// What the sound files ask of their caller.
struct SoundFilePrompts {
  // The question at start ("资源检查"); true when the player wants them now.
  std::function<bool()> ask;
  // Fetches the index (the Download window).
  FetchFile fetch_file;
  // Fetches the missing files into .minecraft/assets (the Batch download window).
  std::function<void(const std::vector<BatchItem>& missing)> fetch_many;
};

// Only while .minecraft/assets is missing: asks the player and refreshes, or
// creates the folder so that the question is not asked again.
void sound_files_at_start(const Addresses& addresses, const SoundFilePrompts& prompts);

// Fetches the index (an old index stays when the fetch fails), fills what
// local files can fill, and fetches the rest. Returns when the fetch has.
void refresh_sound_files(const Addresses& addresses, const SoundFilePrompts& prompts);

}  // namespace brisklet
