#pragma once
// Other processes for the tests: programs started beside the test, and a
// check run under an ordinary user when the tests run with every right.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brisklet::test {

// A started program: its system handle, -1 when it could not start.
using StartedProgram = std::intptr_t;

// Starts the program (arguments in UTF-8, the first its path) without
// waiting for it.
StartedProgram start_program(const std::vector<std::string>& arguments);

// Waits for it to end: its exit code, -1 when it did not end by itself.
int wait_for(StartedProgram program);

// Runs the program to its end and to the end of the program it hands over
// to, if any (on Linux the same process, execed; on Windows one it starts
// before it ends): the exit code of the program started, -1 when it did not
// start or end by itself.
int run_through_hand_over(const std::vector<std::string>& arguments);

// True when this process may read and write whatever the folder rights say
// (root on Linux; Windows has no such user for these tests).
bool running_with_every_right();

// Runs `check` in a child process of an ordinary user and gives its result
// (0 to 99), 100 when the child could not become that user.
int as_ordinary_user(const std::function<int()>& check);

}  // namespace brisklet::test
