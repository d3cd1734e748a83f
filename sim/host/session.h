// The whole panel on virtual time within one process, again and again: the fuzz targets, the
// soak and the restart loops start it, drive it from host events and end it by throwing
// SIM_Shutdown from one of them.
#pragma once

#include "sim/hal/ticks.h"

// Runs the main task (start-up, idle loop, its restarts) on `ticks` until a host event throws
// SIM_Shutdown; a cold start when `cold`, as after power-up. Afterwards the lock, the ticks and
// serial channel 0 are released, ready for the next run. The exit code the shutdown carried, or
// -1 when the main task refused to start.
int SESSION_RunVirtual(SIM_VirtualTicks& ticks, bool cold);
