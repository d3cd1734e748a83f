// The solar diagnosis ("Solar"): collector and solar hot-water temperatures, the solar pump's
// hours, starts, state or speed, the solar energy and the solar counters.
#pragma once

#include "kernel/hsm.h"

extern const State BDAS_DiagnoseSolarMenue;

// At every panel start: the saved position is forgotten.
void BDAS_Reset();
