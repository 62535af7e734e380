#pragma once
// Watches for the end of the first frame of a top-level window: its first
// paint pass done and flushed, and the X server's picture of the window's
// centre read back (a round trip, so the server has drawn it) and checked to
// hold something painted. Prints the time since BENCH_T0_NS (the script's
// clock reading before exec); after a second of idling, peak resident and
// private memory; then calls `finish`.
#include <functional>

void watch_first_frame(std::function<void()> finish);
