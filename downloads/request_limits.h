#pragma once
// What one request may take besides the 18-second stall rule: how much it may
// bring in, how long it may last, and how slowly it may go on average. Each
// kind of request has its own values, far beyond what a real answer or file
// needs but short of what an endless or trickling server would make of it.
// Tests pass small ones. A zero means no limit.
#include <cstdint>

#include "base/document_limit.h"

namespace brisklet {

struct RequestLimits {
  int64_t max_bytes = 0;             // a longer body stops the request
  int overall_ms = 0;                // the whole request, connecting included
  int64_t min_bytes_per_second = 0;  // the average since the start, once grace_ms has passed
  int grace_ms = 0;
};

}  // namespace brisklet
