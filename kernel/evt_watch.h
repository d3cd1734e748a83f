// A look at the event queues for tools that watch the panel over days (the soak).
#pragma once

#include <cstdint>

#include "kernel/signals.h"

// Told of every post that found its queue full; nullptr: nobody is told.
using EVT_RefusalHook = void (*)(uint8_t priority, Signal sig);
void EVT_SetRefusalHook(EVT_RefusalHook hook);
// The i-th waiting event of a queue, oldest first (i below EVT_Pending).
Signal EVT_QueuedSignal(uint8_t priority, uint8_t i);
