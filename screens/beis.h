// The solar values of the expert information ("Solar"): collector and solar hot-water
// temperatures, the solar pump's hours, state or speed, and the solar energy.
#pragma once

#include "kernel/hsm.h"

extern const State BEIS_ExpertInfoSolarMenue;

// At every panel start: the saved position is forgotten.
void BEIS_Reset();
