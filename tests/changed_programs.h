#pragma once
// A program of this system with its header changed, for the hand-over's
// check of what it may start: each says one thing of it otherwise.
#include <string>

namespace brisklet::test {

// For another machine's processor.
std::string for_other_machine(std::string program);
// Of the other word size: 32-bit where this system is 64-bit.
std::string of_other_word_size(std::string program);
// An object the linker has yet to make a program of.
std::string as_unlinked_object(std::string program);
// Still a program for this machine by its header, but one the system
// refuses to start.
std::string not_startable(std::string program);

}  // namespace brisklet::test
