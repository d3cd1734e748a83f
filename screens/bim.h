// The information menu of the basic display ("Information"): what the plant is doing now, at
// a glance: outside and boiler temperatures, burner, each heating circuit, hot water and solar.
// A circuit's heading opens a show menu with its operating programme and state.
#pragma once

#include "kernel/hsm.h"

extern const State BIM_InformationMenue;
extern const State BIM_ShowInformationShowMenue;

// At every panel start: the saved position is forgotten.
void BIM_Reset();
