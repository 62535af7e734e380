#pragma once
// Control writes from worker threads, handed to the UI thread without waiting.
//
// A worker's write is queued and the worker goes on at once. A write that
// finds an earlier write of the same control and property still queued
// replaces it and takes its place at the end of the queue, so several updates
// between two paints become one and the last value still follows every write
// made before it. The UI thread applies the queue in order at most once per
// screen frame, and always before it runs any other toolkit call: a thread
// that writes and then asks (a read, a window, a message box) finds its
// writes done.
#include <functional>

#include "toolkit/toolkit.h"

namespace tk {

// What a write sets; a later write of the same control and property replaces
// a queued one. `ordered` writes are never replaced (adding items, ranges).
enum class Property { ordered, text, position, enabled, visible, checked, link_target, redraw };

// Any thread. `apply` runs on the UI thread.
void post_write(ControlId control, Property property, std::function<void()> apply);
// UI thread: applies every queued write now.
void apply_posted_writes();
// UI thread: milliseconds until a screen frame has passed since `since_ms`
// (a steady_ms() reading; 0 when it has, or when `since_ms` is negative).
int ms_until_frame(long long since_ms);
long long steady_ms();

// Each implementation gives these two.
// The screen's frame interval in milliseconds (16 at 60 Hz).
int screen_frame_ms();
// UI thread: runs apply_posted_writes from the event loop after `milliseconds`.
void flush_posted_writes_in(int milliseconds);

}  // namespace tk
