#pragma once
// Watches for the first paint of a top-level window, then reports the time
// since BENCH_T0_NS (the script's clock reading before exec) and, after a
// second of idling, the peak resident memory; then calls `finish`.
#include <functional>

void watch_first_paint(std::function<void()> finish);
