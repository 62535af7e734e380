#pragma once
// Libraries the launcher needs only for some actions (HTTP, hashing, the
// keyring) are opened on first use instead of being linked: each of them
// drags in further libraries, and start-up would pay for all of them.
namespace brisklet {

// The library by its versioned file name, or null (the reason goes to
// standard error). Opening it again is cheap: the loader keeps it.
void* open_shared_library(const char* soname);

// The libraries behind curl_library.h, crypto_library.h and lzma_library.h,
// each opened by this system's name for it (as open_shared_library does).
enum class OptionalLibrary { curl, crypto, lzma };
void* open_optional_library(OptionalLibrary library);

// The address of the library's symbol `name`, or null when it has none.
void* find_symbol(void* library, const char* name);

// Sets `slot` to the library's function `name`; false when it is missing.
template <class Function>
bool find_function(void* library, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(find_symbol(library, name));
  return slot != nullptr;
}

}  // namespace brisklet
